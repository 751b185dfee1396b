/*
 * Pins the opening part of a rendered report as literal text: the summary table of the HTML
 * rendering (type 3) and the plain text of types 4 and 5. Each test builds a small property tree,
 * passes it to render and compares either the whole output or a fragment. Many fragments run
 * across the border between two sections, so they fix the order and the spacing as well as the
 * wording. The order in which nodes are added matters, because rows and icon numbers follow it.
 */
#include <string>

#include <gtest/gtest.h>

#include "ReportTreeFixtures.h"

namespace {

using namespace ReportTest;
using QVYUDCOMMON::PropertyFactory;

const std::string CRLF = "\r\n";
// Stands between the parts of the table and also before its closing tag once devices are listed,
// so the fragments below include it to pin where one part ends.
const std::string SPACER = "<tr><td colspan=\"2\" height=\"15px;\"></td></tr>";
const std::string SUMMARY_START =
    "<table id=\"YORReportTop\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" class=\"dataTable\">"
    "<caption>Diagnostic Report Information</caption>";
const std::string CONTROLLERS_CAPTION = "<tr class=\"captionRow\"><th colspan=\"2\">Top-Level Controller(s)</th></tr>";

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Gives a root whose single header item tells the renderings apart. The ampersand in the value
// shows HTML escaping, and metaValue appears only in the text form: HTML prints "8 &amp; 9", text
// prints "unused (8 & 9)".
PropertyPtr reportWithHeader()
{
    const PropertyPtr root = PropertyFactory::GetRoot(Common::string("YORReport"));
    node("MetaProperty", {{"id", "Diagnostic Module Version"}, {"value", "8 & 9"}, {"metaValue", "unused"}}, root);
    return root;
}

// Adds a device node under the root and returns it, so that a test can hang an Errors node below
// it. The default type gets the controller icon; the type is passed only where another icon is
// wanted.
PropertyPtr device(const PropertyPtr& root, const char* id, const char* name, const char* type = "ArrayController")
{
    return node("Device", {{"id", id}, {"marketingName", name}, {"deviceType", type}}, root);
}

TEST(ReportFrontMatter, HtmlWithHeaderItemsOnly)
{
    EXPECT_EQ(render(reportWithHeader(), 3),
              SUMMARY_START +
                  "<tr><td width=\"20%\">Diagnostic Module Version</td><td width=\"80%\">8 &amp; 9</td></tr>" + SPACER +
                  CONTROLLERS_CAPTION +
                  "<tr><td colspan=\"2\">No supported controllers were detected</td></tr></table>");
    // A root with no children at all renders to nothing, not to an empty table.
    EXPECT_EQ(render(node("YORReport"), 3), "");
}

TEST(ReportFrontMatter, HtmlControllerRowsAndSections)
{
    const PropertyPtr root = reportWithHeader();
    device(root, "c1", "Controller One");
    device(root, "s1", "Storage <One>", "StorageSystem");
    const std::string text = render(root, 3);
    // The icon number in the script call and in the span id must agree, since the script finds the
    // span by that id. The device id goes into the scroll call, the marketing name into the link
    // text.
    EXPECT_TRUE(contains(text, CONTROLLERS_CAPTION +
                                   "<tr><td colspan=\"2\">&#160;<script language=\"javascript\">AddFilterToIcon("
                                   "\"controllerIcon0\", \"images/ctrl20.png\", 20, 20);</script><span id=\""
                                   "controllerIcon0\"></span>&#160;&#160;<a style=\"cursor:hand;cursor:pointer;\" "
                                   "onclick=\"ScrollToYORReportDevice('c1');\">Controller One</a></td></tr>"));
    // The second device takes the next icon number, and its StorageSystem type selects a different
    // image.
    EXPECT_TRUE(contains(text, "\"controllerIcon1\", \"images/zoqdevice20.png\", 20, 20)"));
    // The summary table closes directly before the first device's own table, whose id "c1" is the
    // one the scroll link names.
    EXPECT_TRUE(contains(text, ">Storage &lt;One&gt;</a></td></tr>" + SPACER + "</table><table id=\"c1\""));
    EXPECT_TRUE(contains(text, "<table id=\"s1\""));
    // Neither device has an Errors child, so the section is left out together with its caption.
    EXPECT_FALSE(contains(text, "Consolidated Error Report"));
    // The counters start again in every rendering.
    EXPECT_EQ(render(root, 3), text);
}

TEST(ReportFrontMatter, HtmlConsolidatedErrorReport)
{
    const PropertyPtr root = reportWithHeader();
    const PropertyPtr first = device(root, "c1", "Ctl A");
    const PropertyPtr errors = node("Errors", {}, first);
    node("Message", {{"id", "c1"}, {"marketingName", "Ctl A"}, {"severity", "Warning"}, {"message", "Cache off"}},
         errors);
    // This message differs from the first in two ways: its id is not the controller's, so the row
    // links the controller and then the drive, and it has no severity, so it gets the
    // informational icon.
    node("Message", {{"id", "c1,d1"}, {"marketingName", "Drive 1"}, {"message", "Note"}}, errors);
    const PropertyPtr second = device(root, "c2", "Ctl B");
    node("Message", {{"id", "c2"}, {"marketingName", "Ctl B"}, {"severity", "Critical"}, {"message", "Locked"}},
         node("Errors", {}, second));
    const std::string text = render(root, 3);
    const std::string caption = "<tr class=\"captionRow\"><th colspan=\"2\">Consolidated Error Report</th></tr>";
    EXPECT_TRUE(contains(text, SPACER + caption +
                                   "<tr><td nowrap><a style=\"cursor:hand;cursor:pointer;\" title=\"Click "
                                   "to scroll to this device\" onclick=\"ScrollToYORReportDevice('c1');\">"
                                   "Ctl A</a></td><td><script language=\"javascript\">AddFilterToIcon("
                                   "\"compStatusIcon0\", \"images/degraded12.png\", 12, 12);</script>"
                                   "<span id=\"compStatusIcon0\"></span>&#160;Cache off</td></tr>"));
    EXPECT_TRUE(contains(text, "ScrollToYORReportDevice('c1');\">Ctl A</a> : <a style=\"cursor:hand;cursor:pointer;\" "
                               "title=\"Click to scroll to this device\" onclick=\"ScrollToYORReportDevice('c1,d1');\">"
                               "Drive 1</a>"));
    // Status icons are numbered through the whole section, not per controller: 0 and 1 belong to
    // the messages of c1, and 2 to the one of c2.
    EXPECT_TRUE(contains(text, "\"compStatusIcon1\", \"images/infostat12.png\""));
    EXPECT_TRUE(contains(text, "\"compStatusIcon2\", \"images/critical12.png\""));
    EXPECT_TRUE(contains(text, "&#160;Locked</td></tr>" + SPACER + "</table>"));
}

TEST(ReportFrontMatter, HtmlEmptyErrorListStillGetsTheCaption)
{
    const PropertyPtr root = reportWithHeader();
    node("Errors", {}, device(root, "c1", "Ctl"));
    // The presence of the Errors node decides about the caption, not the number of messages in it;
    // with none, the two spacers simply follow each other around the caption.
    EXPECT_TRUE(contains(render(root, 3), SPACER +
                                              "<tr class=\"captionRow\"><th colspan=\"2\">Consolidated Error "
                                              "Report</th></tr>" +
                                              SPACER + "</table>"));
}

TEST(ReportFrontMatter, TextWithoutDevices)
{
    for (const int reportType : {4, 5}) {
        // The label is padded to 40 columns: "Diagnostic Module Version" has 25 characters, so 15
        // blanks follow before the value.
        EXPECT_EQ(render(reportWithHeader(), reportType),
                  "Diagnostic Module Version" + std::string(15, ' ') + "unused (8 & 9)" + CRLF + CRLF +
                      "Device Summary:" + CRLF + CRLF + "No supported controllers were detected." + CRLF + CRLF)
            << reportType;
        EXPECT_EQ(render(node("YORReport"), reportType), "");
    }
}

TEST(ReportFrontMatter, TextConsolidatedErrorReportOnlyForTheDiagnosticReport)
{
    const PropertyPtr root = reportWithHeader();
    // The length matters for the underline checked below: "Report for " has 11 characters and the
    // name 22, which gives the 33 dashes.
    const std::string name = "Controller of 22 bytes";
    const PropertyPtr controller = device(root, "c1", name.c_str());
    const PropertyPtr errors = node("Errors", {}, controller);
    // The name equals the controller's, so no Device line is expected for this message. The next
    // one names a drive and gets a Device line between its Controller and Message lines.
    node("Message", {{"marketingName", name}, {"message", "First"}}, errors);
    node("Message", {{"marketingName", "Drive 1"}, {"message", "Second"}}, errors);
    const std::string text = render(root, 4);
    EXPECT_TRUE(contains(text, "Device Summary:" + CRLF + "   " + name + CRLF + CRLF +
                                   "Consolidated Error Report:" + CRLF + "   Controller: " + name + CRLF +
                                   "      Message: First" + CRLF + "   Controller: " + name + CRLF +
                                   "       Device: Drive 1" + CRLF + "      Message: Second" + CRLF + CRLF +
                                   "Report for " + name + CRLF + std::string(33, '-') + CRLF));
    // The same tree rendered as type 5 goes straight from the device summary to the device's
    // report, although the Errors node is still there.
    const std::string wear = render(root, 5);
    EXPECT_FALSE(contains(wear, "Consolidated Error Report:"));
    EXPECT_TRUE(contains(wear, "   " + name + CRLF + CRLF + "Report for "));
    // As in HTML, an Errors node without messages still yields the heading in the type 4 text,
    // followed by a blank line.
    const PropertyPtr other = reportWithHeader();
    node("Errors", {}, device(other, "c1", "Ctl"));
    EXPECT_TRUE(
        contains(render(other, 4), "   Ctl" + CRLF + CRLF + "Consolidated Error Report:" + CRLF + CRLF + "Report"));
}

} // namespace
