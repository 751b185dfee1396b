#include "diagnostics/report/HtmlDeviceWriter.h"

#include "common/PrintfText.h"
#include "diagnostics/report/HtmlEscaping.h"
#include "diagnostics/report/ReportOutput.h"
#include "diagnostics/report/ReportVocabulary.h"
#include "diagnostics/report/SeverityIcons.h"

namespace QVYUDCOMMON {

namespace {

namespace Vocabulary = ReportVocabulary;
using ReportOutput::write;

constexpr char RIS_HEX_DUMP[] = "RIS Hex Dump";
constexpr char RIS_NOTE[] =
    "Not displayed.  Note: The RIS data has been captured but it is too large to display in this application. "
    "A complete report, including the RIS data, is available by clicking on the \"Save Report\" button below.";
constexpr char LINK_OPEN[] = "<a style=\"cursor:hand;cursor:pointer;\"";
constexpr char DEVICE_LINK_TITLE[] = " title=\"Click to scroll to this device\"";
constexpr char SCROLL_TO_DEVICE[] = " onclick=\"ScrollToYORReportDevice('";
constexpr char SCRIPT_CLOSE[] = "');\">";

// Set at program start and inverted by every item row, across reports.
bool g_alternateRow = true;

Common::string meta(const PropertyPtr& node, const char* key)
{
    return node->GetMetaData(Common::string(key));
}

void openItemRow(Common::OutputStream& out)
{
    write(out, g_alternateRow ? "<tr class=\"altRowColor\">" : "<tr>");
    g_alternateRow = !g_alternateRow;
}

void writeLabelWithVariation(Common::OutputStream& out, const PropertyPtr& section)
{
    write(out, escapeHtml(meta(section, Vocabulary::KEY_ID)));
    const Common::string variation = meta(section, Vocabulary::KEY_VARIATION);
    if (!variation.empty()) {
        write(out, " (");
        write(out, escapeHtml(variation));
        write(out, ")");
    }
}

void writePath(Common::OutputStream& out, const PropertyPtr& node)
{
    Common::string path;
    buildHtmlPath(node, path, HTML_PATH_SEPARATOR);
    write(out, path);
}

void writeChildren(Common::OutputStream& out, const PropertyPtr& node, int level)
{
    for (auto child = node->BeginChild(); child != node->EndChild(); ++child) {
        writeHtmlProperty(out, *child, level);
    }
}

void writeSectionLinks(Common::OutputStream& out, const PropertyPtr& device, unsigned& attachedCount)
{
    const std::string deviceId = escapeHtmlScriptArgument(meta(device, Vocabulary::KEY_ID));
    write(out, "<tr>");
    write(out, "<td nowrap=\"1\" width=\"20%\" align=\"right\">Report Section(s):</td>");
    write(out, "<td colspan=\"2\">");
    bool anySection = false;
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        const PropertyPtr node = *child;
        if (node->GetName() == Vocabulary::NODE_DEVICE) {
            ++attachedCount;
            continue;
        }
        if (node->GetName() != Vocabulary::NODE_STRUCTURE) {
            continue;
        }
        if (anySection) {
            write(out, "<br/>");
        }
        anySection = true;
        write(out, "<a style=\"cursor:hand;cursor:pointer;\" onclick=\"ScrollToYORReportDeviceSection('");
        write(out, deviceId);
        write(out, "','");
        write(out, escapeHtmlScriptArgument(meta(node, Vocabulary::KEY_ID)));
        write(out, SCRIPT_CLOSE);
        writeLabelWithVariation(out, node);
        write(out, "</a>");
    }
    if (!anySection) {
        write(out, "<a style=\"cursor:hand;cursor:pointer;\">None<br/></a>");
    }
    write(out, "</td>");
    write(out, "</tr>");
}

void writeAttachedDevices(Common::OutputStream& out, const PropertyPtr& device, unsigned attachedCount)
{
    bool first = true;
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        if ((*child)->GetName() != Vocabulary::NODE_DEVICE) {
            continue;
        }
        write(out, "<tr>");
        if (first) {
            write(out, "<td nowrap=\"1\" align=\"right\" valign=\"top\"");
            write(out, " rowspan=\"");
            write(out, Common::printfText("%u", attachedCount));
            write(out, "\">");
            write(out, "Attached Device(s):");
            write(out, "</td>");
        }
        first = false;
        write(out, "<td colspan=\"2\">");
        writeHtmlDeviceLinks(*child, out);
        write(out, "</td>");
        write(out, "</tr>");
    }
}

void writeDeviceTable(Common::OutputStream& out, const PropertyPtr& device, int level)
{
    write(out, "<table id=\"");
    write(out, escapeHtml(meta(device, Vocabulary::KEY_ID)));
    write(out, "\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" class=\"dataTable\">\n");
    write(out, "<caption>");
    writePath(out, device);
    write(out, escapeHtml(meta(device, Vocabulary::KEY_MARKETING_NAME)));
    write(out, "</caption>");
    unsigned attachedCount = 0;
    writeSectionLinks(out, device, attachedCount);
    if (attachedCount > 0) {
        writeAttachedDevices(out, device, attachedCount);
    }
    writeChildren(out, device, level);
    write(out, "</table>");
}

void writeErrorRows(Common::OutputStream& out, const PropertyPtr& errors)
{
    int icon = 0;
    for (auto child = errors->BeginChild(); child != errors->EndChild(); ++child) {
        const PropertyPtr entry = *child;
        if (entry->GetName() != Vocabulary::NODE_MESSAGE) {
            continue;
        }
        if (icon == 0) {
            write(out, "<tr class=\"captionRow\">");
            write(out, "<th colspan=\"3\">");
            writePath(out, errors);
            write(out, "Device Error Report</th>");
            write(out, "</tr>");
            write(out, "<tr>");
            write(out, "<th>Device</th>");
            write(out, "<th align=\"left\">Status</th>");
            write(out, "</tr>");
        }
        const Common::string iconId = Common::printfText("statusIcon%d", icon);
        write(out, "<tr>");
        write(out, "<td nowrap>");
        write(out, "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\" ");
        write(out, "onclick=\"ScrollToYORReportDevice('");
        write(out, escapeHtmlScriptArgument(meta(entry, Vocabulary::KEY_ID)));
        write(out, SCRIPT_CLOSE);
        write(out, escapeHtml(meta(entry, Vocabulary::KEY_MARKETING_NAME)));
        write(out, "</a>");
        write(out, "</td>");
        write(out, "<td>");
        write(out, "<script language=\"javascript\">AddFilterToIcon(\"");
        write(out, iconId);
        write(out, "\", \"");
        write(out, severityIcon(meta(entry, Vocabulary::KEY_SEVERITY)));
        write(out, "\", 12, 12);</script><span id=\"");
        write(out, iconId);
        write(out, "\"></span>&#160;");
        write(out, escapeHtml(meta(entry, Vocabulary::KEY_MESSAGE)));
        write(out, "</td>");
        write(out, "</tr>");
        ++icon;
    }
}

void writeSectionCaption(Common::OutputStream& out, const PropertyPtr& section, int level)
{
    write(out, "<tr class=\"captionRow\" id=\"");
    write(out, escapeHtml(meta(section, Vocabulary::KEY_ID)));
    write(out, "\">");
    write(out, "<th colspan=\"3\">");
    writePath(out, section);
    writeLabelWithVariation(out, section);
    write(out, "</th></tr>");
    write(out, ReportOutput::LINE_END);
    writeChildren(out, section, level);
}

void writeItemRow(Common::OutputStream& out, const PropertyPtr& item)
{
    openItemRow(out);
    const Common::string label = meta(item, Vocabulary::KEY_ID);
    write(out, "<td width=\"20%\">");
    write(out, escapeHtml(label));
    write(out, "</td>");
    write(out, "<td width=\"80%\" colspan=\"2\">");
    if (label == RIS_HEX_DUMP) {
        write(out, RIS_NOTE);
    } else {
        write(out, escapeHtml(getPropertyDisplayValue(item)));
    }
    write(out, "</td></tr>");
}

void writeTableItemRow(Common::OutputStream& out, const PropertyPtr& table)
{
    openItemRow(out);
    write(out, "<td>");
    write(out, escapeHtml(meta(table, Vocabulary::KEY_ID)));
    write(out, "</td>");
    write(out, "<td colspan=\"2\">");
    const Common::string value = getPropertyDisplayValue(table);
    if (!value.empty() && value != Vocabulary::EMPTY_VALUE) {
        write(out, escapeHtml(value));
    }
    write(out, "<table cellspacing=\"0\" cellpadding=\"3\" class=\"nestedTable\">");
    write(out, "<tr class=\"captionRow\">");
    if (table->HasChildren()) {
        const PropertyPtr firstRow = *table->BeginChild();
        for (auto cell = firstRow->BeginChild(); cell != firstRow->EndChild(); ++cell) {
            write(out, "<th>");
            write(out, escapeHtml((*cell)->GetMetaData(Common::string(Vocabulary::KEY_ID))));
            write(out, "</th>");
        }
    }
    write(out, "</tr>");
    for (auto row = table->BeginChild(); row != table->EndChild(); ++row) {
        write(out, "<tr>");
        for (auto cell = (*row)->BeginChild(); cell != (*row)->EndChild(); ++cell) {
            write(out, "<td>");
            write(out, escapeHtml(getPropertyDisplayValue(*cell)));
            write(out, "</td>");
        }
        write(out, "</tr>");
    }
    write(out, "</table></td></tr>");
}

} // namespace

void writeHtmlProperty(Common::OutputStream& out, PropertyPtr property, int level)
{
    const Common::string& name = property->GetName();
    if (name == Vocabulary::NODE_DEVICE) {
        writeDeviceTable(out, property, level);
    } else if (name == Vocabulary::NODE_ERRORS) {
        writeErrorRows(out, property);
    } else if (name == Vocabulary::NODE_STRUCTURE) {
        writeSectionCaption(out, property, level);
    } else if (name == Vocabulary::NODE_PROPERTY) {
        writeItemRow(out, property);
    } else if (name == Vocabulary::NODE_PROPERTY_STRUCTURE) {
        writeTableItemRow(out, property);
    }
}

void buildHtmlPath(PropertyPtr property, Common::string& path, const char* separator)
{
    // A node that its parent's list does not hold ends the path.
    PropertyPtr node = property;
    while (node && node->HasParent()) {
        if (path.empty()) {
            path = separator;
        } else {
            Common::string link(separator);
            link += LINK_OPEN;
            link += DEVICE_LINK_TITLE;
            link += SCROLL_TO_DEVICE;
            link += Common::string(std::string_view(escapeHtmlScriptArgument(meta(node, Vocabulary::KEY_ID))));
            link += SCRIPT_CLOSE;
            link += "[ ";
            link += Common::string(std::string_view(escapeHtml(meta(node, Vocabulary::KEY_MARKETING_NAME))));
            link += " ]</a>";
            path = link + path;
        }
        node = node->GetParent();
    }
    path = Common::string("<a style=\"cursor:hand;cursor:pointer;\" title=\"Scroll to the top of the report\""
                          " onclick=\"ScrollToYORReportTop();\">[ Top ]</a>") +
           path;
}

void writeHtmlDeviceLinks(PropertyPtr device, Common::OutputStream& out)
{
    write(out, LINK_OPEN);
    write(out, SCROLL_TO_DEVICE);
    write(out, escapeHtmlScriptArgument(meta(device, Vocabulary::KEY_ID)));
    write(out, SCRIPT_CLOSE);
    write(out, escapeHtml(meta(device, Vocabulary::KEY_MARKETING_NAME)));
    write(out, "</a>");
    bool any = false;
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        if ((*child)->GetName() != Vocabulary::NODE_DEVICE) {
            continue;
        }
        if (!any) {
            write(out, "<table style=\"margin-left:60px;border-collapse:collapse;\">");
        }
        any = true;
        write(out, "<tr>");
        write(out, "<td style=\"border:none;padding:0px;\">");
        writeHtmlDeviceLinks(*child, out);
        write(out, "</td>");
        write(out, "</tr>");
    }
    if (any) {
        write(out, "</table>");
    }
}

} // namespace QVYUDCOMMON
