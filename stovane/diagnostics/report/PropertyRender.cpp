/*
 * Renders the root of the report tree as XML, JSON, an HTML page or plain text, with the report
 * type code choosing the path. HTML and text split the root's children by whether they carry a
 * marketing name: those without are header items, those with are devices. Both walk the children
 * more than once: header items first, then the device list, then any collected errors, then a full
 * section per device. ConsolidatedErrors is filled while the device list is written and output
 * after it, so errors of different devices stand together ahead of the detailed sections.
 */
#include <string>

#include "common/PrintfText.h"
#include "core/CYUDModRoot.h"
#include "diagnostics/report/HtmlDeviceWriter.h"
#include "diagnostics/report/HtmlEscaping.h"
#include "diagnostics/report/PlainTextWriter.h"
#include "diagnostics/report/Property.h"
#include "diagnostics/report/ReportOutput.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "diagnostics/report/SeverityIcons.h"
#include "interface/ConfigurationReadNames.h"

namespace QVYUDCOMMON {

namespace {

namespace Vocabulary = ReportVocabulary;
using ReportOutput::LINE_END;
using ReportOutput::write;

constexpr char SPACER_ROW[] = "<tr><td colspan=\"2\" height=\"15px;\"></td></tr>";
constexpr char NO_CONTROLLERS[] = "No supported controllers were detected";
// SCROLL_LINK, SCROLL_CALL, an escaped device id and SCRIPT_CLOSE must be written in this order:
// together they form one opening link tag, and SCRIPT_CLOSE ends the quoted argument, the call,
// the attribute and the tag.
constexpr char SCROLL_LINK[] = "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\" ";
constexpr char SCROLL_CALL[] = "onclick=\"ScrollToYORReportDevice('";
constexpr char SCRIPT_CLOSE[] = "');\">";

// An absent key and an empty value both come back as empty text, so callers cannot tell them
// apart.
Common::string meta(const PropertyPtr& node, const char* key)
{
    return node->GetMetaData(Common::string(key));
}

// The marketing name is the sole mark of a device. A device node without one would be treated as a
// header item and get no section of its own.
bool isReportedDevice(const PropertyPtr& child)
{
    return !meta(child, Vocabulary::KEY_MARKETING_NAME).empty();
}

// Whether the discovery found controllers it could not identify: then the report, which cannot
// show them, does not say that none were detected (the diag command reports them).
bool leftControllersUnidentified()
{
    namespace Root = Interface::StorageMod::ModRoot;
    // The root may be empty, so it is tested before an attribute is asked for; without a root the
    // answer is false.
    const Common::shared_ptr<Core::Device> root = CYUDModRoot::GetModRootForDiags();
    for (const char* name :
         {Root::ATTR_NAME_UNIDENTIFIED_CONTROLLERS, Root::ATTR_NAME_UNIDENTIFIED_REMOTE_CONTROLLERS}) {
        if (root && root->HasPrivateAttribute(name))
            return true;
    }
    return false;
}

// Collects the error entries of every reported device for the report's first pages.
class ConsolidatedErrors {
public:
    explicit ConsolidatedErrors(bool html) : m_html(html) {}

    // Looks at the direct children of the device only; an errors node deeper in the subtree is not
    // found.
    void gather(const PropertyPtr& device)
    {
        for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
            if ((*child)->GetName() != Vocabulary::NODE_ERRORS) {
                continue;
            }
            // The heading is written before the entries are looked at, so an errors node without
            // entries still makes empty() false and the section appears with its heading alone.
            startOnce();
            for (auto entry = (*child)->BeginChild(); entry != (*child)->EndChild(); ++entry) {
                m_html ? appendHtml(device, *entry) : appendText(device, *entry);
            }
        }
    }

    bool empty() const { return m_text.empty(); }
    const std::string& text() const { return m_text; }

private:
    // Empty text stands for "not started", which keeps the heading single however many devices
    // have errors.
    void startOnce()
    {
        if (!m_text.empty()) {
            return;
        }
        m_text = m_html ? "<tr class=\"captionRow\"><th colspan=\"2\">Consolidated Error Report</th></tr>"
                        : std::string("Consolidated Error Report:") + LINE_END;
    }

    void appendHtml(const PropertyPtr& device, const PropertyPtr& entry)
    {
        const Common::string deviceName = meta(device, Vocabulary::KEY_MARKETING_NAME);
        const Common::string entryName = meta(entry, Vocabulary::KEY_MARKETING_NAME);
        // The same id goes into the script call and into the span that follows it, so the script
        // can find the place for its icon. The number runs on across devices (compStatusIcon0,
        // compStatusIcon1, ...), which keeps the ids distinct within the page.
        const std::string iconId(Common::printfText("compStatusIcon%d", m_icon++).view());
        m_text += "<tr><td nowrap>";
        // An entry named like its device concerns the controller itself and gets one link;
        // otherwise the row reads "controller : entry" with a link for both.
        if (entryName != deviceName) {
            m_text += SCROLL_LINK;
            m_text += SCROLL_CALL;
            // The id lands inside a quoted script argument, so it takes the script escaping, while
            // the visible names take the plain HTML escaping.
            m_text += escapeHtmlScriptArgument(meta(device, Vocabulary::KEY_ID));
            m_text += SCRIPT_CLOSE;
            m_text += escapeHtml(deviceName);
            m_text += "</a> : ";
        }
        m_text += SCROLL_LINK;
        m_text += SCROLL_CALL;
        m_text += escapeHtmlScriptArgument(meta(entry, Vocabulary::KEY_ID));
        m_text += SCRIPT_CLOSE;
        m_text += escapeHtml(entryName);
        m_text += "</a></td><td><script language=\"javascript\">AddFilterToIcon(\"";
        m_text += iconId;
        m_text += "\", \"";
        m_text += severityIcon(meta(entry, Vocabulary::KEY_SEVERITY));
        m_text += "\", 12, 12);</script><span id=\"";
        m_text += iconId;
        m_text += "\"></span>&#160;";
        m_text += escapeHtml(meta(entry, Vocabulary::KEY_MESSAGE));
        m_text += "</td></tr>";
    }

    void appendText(const PropertyPtr& device, const PropertyPtr& entry)
    {
        const Common::string deviceName = meta(device, Vocabulary::KEY_MARKETING_NAME);
        const Common::string entryName = meta(entry, Vocabulary::KEY_MARKETING_NAME);
        m_text += "   Controller: ";
        m_text += deviceName.view();
        m_text += LINE_END;
        // The Device line is left out when the entry carries the controller's own name, which the
        // line above already shows.
        if (entryName != deviceName) {
            m_text += "       Device: ";
            m_text += entryName.view();
            m_text += LINE_END;
        }
        m_text += "      Message: ";
        m_text += meta(entry, Vocabulary::KEY_MESSAGE).view();
        m_text += LINE_END;
    }

    bool m_html;
    std::string m_text;
    int m_icon = 0;
};

// The counter becomes part of the icon's element id, so the caller must pass a different number
// for each row of the page.
void writeControllerRow(Common::OutputStream& out, const PropertyPtr& device, int counter)
{
    const Common::string iconId = Common::printfText("controllerIcon%d", counter);
    const bool arrayController = meta(device, Vocabulary::KEY_DEVICE_TYPE) == Vocabulary::DEVICE_TYPE_ARRAY_CONTROLLER;
    write(out, "<tr>");
    write(out, "<td colspan=\"2\">");
    write(out, "&#160;<script language=\"javascript\">AddFilterToIcon(\"");
    write(out, iconId);
    write(out, "\", \"");
    write(out, arrayController ? "images/ctrl20.png" : "images/zoqdevice20.png");
    write(out, "\", 20, 20);</script><span id=\"");
    write(out, iconId);
    write(out, "\"></span>&#160;&#160;");
    write(out, "<a style=\"cursor:hand;cursor:pointer;\" onclick=\"ScrollToYORReportDevice('");
    write(out, escapeHtmlScriptArgument(meta(device, Vocabulary::KEY_ID)));
    write(out, SCRIPT_CLOSE);
    write(out, escapeHtml(meta(device, Vocabulary::KEY_MARKETING_NAME)));
    write(out, "</a>");
    write(out, "</td>");
    write(out, "</tr>");
}

} // namespace

// Only the XML and JSON writers take the depth; the HTML and text reports ignore it and start
// their items at depth 0.
void PropertyComposite::Render(Common::OutputStream& out, int reportType, unsigned depth)
{
    switch (reportType) {
    case Vocabulary::REPORT_XML_COMPACT:
    case Vocabulary::REPORT_XML:
        WriteXml(out, reportType, depth);
        break;
    case Vocabulary::REPORT_HTML:
        RenderSummaryPage(out);
        break;
    case Vocabulary::REPORT_TEXT:
    case Vocabulary::REPORT_WEAR_TEXT:
        RenderTextReport(out, reportType);
        break;
    case Vocabulary::REPORT_WEAR_JSON:
        WriteJson(out, reportType, depth);
        break;
    default:
        break;
    }
}

// Writes nothing for a root without children. Otherwise one table holds the header items, the
// controllers and the errors, and the device sections follow after it.
void PropertyComposite::RenderSummaryPage(Common::OutputStream& out)
{
    if (!HasChildren()) {
        return;
    }
    write(out, "<table id=\"YORReportTop\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
               "class=\"dataTable\">");
    write(out, "<caption>Diagnostic Report Information</caption>");
    bool anyDevice = false;
    // This pass writes the header items and only notes that a device exists; the devices
    // themselves wait for the controller list below.
    for (const PropertyPtr& child : m_children) {
        if (isReportedDevice(child)) {
            anyDevice = true;
            continue;
        }
        write(out, "<tr>");
        write(out, "<td width=\"20%\">");
        write(out, escapeHtml(meta(child, Vocabulary::KEY_ID)));
        write(out, "</td>");
        write(out, "<td width=\"80%\">");
        write(out, escapeHtml(meta(child, Vocabulary::KEY_VALUE)));
        write(out, "</td>");
        write(out, "</tr>");
    }
    write(out, SPACER_ROW);
    write(out, "<tr class=\"captionRow\"><th colspan=\"2\">Top-Level Controller(s)</th></tr>");
    if (!anyDevice) {
        write(out, "<tr>");
        write(out, std::string("<td colspan=\"2\">") + NO_CONTROLLERS);
        write(out, "</td></tr>");
        // This path returns early, so it has to close the table itself.
        write(out, "</table>");
        return;
    }
    // Errors are gathered in the same pass that writes the controller rows but kept back until the
    // loop ends. Writing them at once would put error rows between the controllers.
    ConsolidatedErrors errors(true);
    int counter = 0;
    for (const PropertyPtr& child : m_children) {
        if (isReportedDevice(child)) {
            writeControllerRow(out, child, counter++);
            errors.gather(child);
        }
    }
    write(out, SPACER_ROW);
    if (!errors.empty()) {
        write(out, errors.text());
        write(out, SPACER_ROW);
    }
    write(out, "</table>");
    for (const PropertyPtr& child : m_children) {
        if (isReportedDevice(child)) {
            writeHtmlProperty(out, child, 0);
        }
    }
}

// Serves both text codes. The diagnostic one uses the item writer with errors and adds the
// consolidated errors; the wear report does neither.
void PropertyComposite::RenderTextReport(Common::OutputStream& out, int reportType)
{
    const bool diagnostic = reportType == Vocabulary::REPORT_TEXT;
    const auto item = diagnostic ? generatePlainTextWithErrors : generatePlainText;
    for (const PropertyPtr& child : m_children) {
        if (!isReportedDevice(child)) {
            item(out, child, 0);
        }
    }
    if (!HasChildren()) {
        return;
    }
    write(out, LINE_END);
    write(out, "Device Summary:");
    write(out, LINE_END);
    ConsolidatedErrors errors(false);
    bool anyDevice = false;
    for (const PropertyPtr& child : m_children) {
        if (!isReportedDevice(child)) {
            continue;
        }
        anyDevice = true;
        write(out, "   ");
        write(out, meta(child, Vocabulary::KEY_MARKETING_NAME));
        write(out, LINE_END);
        // For the wear report nothing is gathered, so errors stays empty and its section is
        // skipped below.
        if (diagnostic) {
            errors.gather(child);
        }
    }
    // The discovery root is consulted only when no device was listed. If controllers were left
    // unidentified, neither branch writes anything, since without devices there are no errors
    // either.
    if (!anyDevice && !leftControllersUnidentified()) {
        write(out, LINE_END);
        write(out, std::string(NO_CONTROLLERS) + ".");
        write(out, LINE_END);
    } else if (!errors.empty()) {
        write(out, LINE_END);
        write(out, errors.text());
    }
    write(out, LINE_END);
    for (const PropertyPtr& child : m_children) {
        if (!isReportedDevice(child)) {
            continue;
        }
        const Common::string title = "Report for " + meta(child, Vocabulary::KEY_MARKETING_NAME);
        write(out, title);
        write(out, LINE_END);
        // The underline is as long as the title: "Report for " has 11 characters, so a name of 5
        // gives 16 dashes.
        ReportOutput::writeRun(out, '-', title.size());
        write(out, LINE_END);
        item(out, child, 0);
        write(out, LINE_END);
    }
}

} // namespace QVYUDCOMMON
