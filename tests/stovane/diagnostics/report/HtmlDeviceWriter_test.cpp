/*
 * Checks the HTML that writeHtmlProperty produces for small property trees by comparing pieces of
 * the text with expected markup. A test usually hangs nodes under the device of an HtmlTree,
 * passes one node to html() and searches the returned string. The writer sees only what is in the
 * tree at that moment, so children have to be added before the call that renders them. Row shading
 * carries over from one call to the next while icon numbers start again at 0, and the tests allow
 * for both.
 */
#include <string>

#include <gtest/gtest.h>

#include "ReportTreeFixtures.h"
#include "diagnostics/report/HtmlDeviceWriter.h"

namespace {

using namespace ReportTest;
using QVYUDCOMMON::PropertyFactory;

const std::string TOP_LINK = "<a style=\"cursor:hand;cursor:pointer;\" title=\"Scroll to the top of the report\""
                             " onclick=\"ScrollToYORReportTop();\">[ Top ]</a>";
// A right arrow between two no-break spaces, so the parts of a caption path cannot be torn apart
// at a line break.
const std::string SEPARATOR = "&#160;&#8594;&#160;";

// Puts id and name into the markup unchanged, so callers must pass text that needs no escaping.
// The escaping test spells its link out for that reason.
std::string deviceLink(const std::string& id, const std::string& name)
{
    return "<a style=\"cursor:hand;cursor:pointer;\" title=\"Click to scroll to this device\""
           " onclick=\"ScrollToYORReportDevice('" +
           id + "');\">[ " + name + " ]</a>";
}

// Uses a fresh stream per call, so the result begins with the writer's first byte and prefix
// checks on it are meaningful.
std::string html(const PropertyPtr& property)
{
    TextStream out;
    QVYUDCOMMON::writeHtmlProperty(out, property, 0);
    return out.text;
}

bool contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Moves on by one character after a match, so overlapping matches count too: "aa" occurs twice in
// "aaa".
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

// The order of the members matters: controller is created as a child of root, so root has to be
// declared, and thereby initialized, first.
struct HtmlTree {
    PropertyPtr root = PropertyFactory::GetRoot(Common::string("YORReport"));
    PropertyPtr controller = node("Device", {{"id", "c1"}, {"marketingName", "Ctl"}}, root);
};

TEST(HtmlDeviceWriter, TopLevelCaptionAndSectionLinks)
{
    HtmlTree tree;
    node("MetaStructure", {{"id", "A"}}, tree.controller);
    node("MetaStructure", {{"id", "B"}, {"variation", "V"}}, tree.controller);
    const std::string text = html(tree.controller);
    // rfind with position 0 can match only at the very start, so a result of 0 means that the text
    // begins with this string.
    EXPECT_EQ(text.rfind("<table id=\"c1\" border=\"0\" cellspacing=\"0\" cellpadding=\"0\" width=\"100%\" "
                         "class=\"dataTable\">\n<caption>" +
                             TOP_LINK + SEPARATOR + "Ctl</caption>",
                         0),
              0u);
    // A section link shows the id alone, or the id with the variation in brackets, but the script
    // call receives the bare id in both cases.
    EXPECT_TRUE(contains(text, "ScrollToYORReportDeviceSection('c1','A');\">A</a><br/><a style=\"cursor:hand;"
                               "cursor:pointer;\" onclick=\"ScrollToYORReportDeviceSection('c1','B');\">B (V)</a>"));
    EXPECT_EQ(text.substr(text.size() - 8), "</table>");
    // A device without sections still gets a link element, with the text None and no click
    // handler.
    EXPECT_TRUE(
        contains(html(node("Device", {}, tree.root)), "<a style=\"cursor:hand;cursor:pointer;\">None<br/></a>"));
}

TEST(HtmlDeviceWriter, AttachedDevicesRowsAndNestedLinks)
{
    HtmlTree tree;
    const PropertyPtr first = node("Device", {{"id", "d1"}, {"marketingName", "Drive 1"}}, tree.controller);
    node("Device", {{"id", "d1e"}, {"marketingName", "Drive 1 part"}}, first);
    node("Device", {{"id", "d2"}, {"marketingName", "Drive 2"}}, tree.controller);
    node("Device", {{"id", "d3"}, {"marketingName", "Drive 3"}}, tree.controller);
    const std::string text = html(tree.controller);
    // The label cell spans one row per directly attached device. The controller has three (d1, d2,
    // d3); d1e belongs to d1 and is not counted here.
    EXPECT_EQ(count(text, " rowspan=\"3\""), 1u);
    // The single span of 1 comes from d1, the one device here with exactly one child. Devices
    // without children get no such row.
    EXPECT_EQ(count(text, " rowspan=\"1\">Attached Device(s):"), 1u);
    EXPECT_TRUE(contains(text, " rowspan=\"3\">Attached Device(s):</td>"));
    // Devices below an attached device are listed as links in an indented table right after its
    // own link.
    EXPECT_TRUE(contains(text, "ScrollToYORReportDevice('d1');\">Drive 1</a><table style=\"margin-left:60px;"
                               "border-collapse:collapse;\"><tr><td style=\"border:none;padding:0px;\">"
                               "<a style=\"cursor:hand;cursor:pointer;\" onclick=\"ScrollToYORReportDevice('d1e');\">"
                               "Drive 1 part</a></td></tr></table>"));
    // Each attached device's own table stands inside the controller's table.
    EXPECT_LT(text.find("<table id=\"d3\""), text.rfind("</table>"));
    // The five are c1, d1, d1e, d2 and d3. The indented link table opens with a style attribute
    // instead of an id and so is not counted.
    EXPECT_EQ(count(text, "<table id="), 5u);
}

TEST(HtmlDeviceWriter, ErrorRows)
{
    HtmlTree tree;
    const PropertyPtr errors = node("Errors", {}, tree.controller);
    node("Message", {{"id", "c1"}, {"marketingName", "Ctl"}, {"severity", "Critical"}, {"message", "Bad"}}, errors);
    // Has a message text but the wrong node name, so it must neither appear nor use up an icon
    // number: the Warning after it still gets statusIcon1.
    node("Other", {{"message", "skipped"}}, errors);
    node("Message", {{"id", "d1"}, {"marketingName", "Drive"}, {"severity", "Warning"}, {"message", "Hot"}}, errors);
    node("Message", {{"message", "Note"}}, errors);
    const std::string text = html(errors);
    EXPECT_EQ(text.rfind("<tr class=\"captionRow\"><th colspan=\"3\">" + TOP_LINK + SEPARATOR +
                             deviceLink("c1", "Ctl") + SEPARATOR +
                             "Device Error Report</th></tr><tr><th>Device</th><th align=\"left\">Status</th></tr>",
                         0),
              0u);
    EXPECT_TRUE(contains(text, "AddFilterToIcon(\"statusIcon0\", \"images/critical12.png\", 12, 12);</script>"
                               "<span id=\"statusIcon0\"></span>&#160;Bad</td></tr>"));
    EXPECT_TRUE(contains(text, "AddFilterToIcon(\"statusIcon1\", \"images/degraded12.png\""));
    // The message without a severity falls back to the information icon.
    EXPECT_TRUE(contains(text, "AddFilterToIcon(\"statusIcon2\", \"images/infostat12.png\""));
    EXPECT_FALSE(contains(text, "skipped"));
    // A second list numbers its icons from 0 again.
    EXPECT_TRUE(contains(html(errors), "statusIcon0"));
    // Without messages even the caption row is left out.
    EXPECT_EQ(html(node("Errors", {}, tree.controller)), "");
}

TEST(HtmlDeviceWriter, SectionCaptionAndNestedSection)
{
    HtmlTree tree;
    const PropertyPtr outer = node("MetaStructure", {{"id", "Outer"}}, tree.controller);
    const PropertyPtr inner = node("MetaStructure", {{"id", "Inner"}, {"variation", "V"}}, outer);
    const std::string text = html(outer);
    EXPECT_EQ(text.rfind("<tr class=\"captionRow\" id=\"Outer\"><th colspan=\"3\">" + TOP_LINK + SEPARATOR +
                             deviceLink("c1", "Ctl") + SEPARATOR + "Outer</th></tr>\r\n",
                         0),
              0u);
    // The caption of a nested section links to the section around it, not to the device. That
    // section has no marketingName, so the link text between the brackets is empty.
    EXPECT_TRUE(contains(text, deviceLink("Outer", "") + SEPARATOR + "Inner (V)</th></tr>\r\n"));
}

// The shading state outlives a call, so which of two rows is shaded depends on the rows written
// before them in the same process. The test therefore requires only that the two differ, then
// checks the shaded one in full.
TEST(HtmlDeviceWriter, ItemRowsAlternateAcrossCalls)
{
    HtmlTree tree;
    const PropertyPtr item =
        node("MetaProperty", {{"id", "Label"}, {"value", "5"}, {"metaValue", "Five"}}, tree.controller);
    const std::string first = html(item);
    const std::string second = html(item);
    EXPECT_NE(first.substr(0, 8), second.substr(0, 8));
    // Picks whichever row came out shaded, which keeps the test independent of the order in which
    // tests run.
    const std::string shaded = first.rfind("<tr class=\"altRowColor\">", 0) == 0 ? first : second;
    EXPECT_EQ(
        shaded,
        "<tr class=\"altRowColor\"><td width=\"20%\">Label</td><td width=\"80%\" colspan=\"2\">Five (5)</td></tr>");
}

TEST(HtmlDeviceWriter, RisDumpShowsTheNote)
{
    HtmlTree tree;
    const std::string text = html(node("MetaProperty", {{"id", "RIS Hex Dump"}, {"value", "0x00"}}, tree.controller));
    EXPECT_TRUE(contains(text,
                         ">Not displayed.  Note: The RIS data has been captured but it is too large to display in "
                         "this application. A complete report, including the RIS data, is available by clicking "
                         "on the \"Save Report\" button below.</td></tr>"));
    EXPECT_FALSE(contains(text, "0x00"));
}

TEST(HtmlDeviceWriter, TableItemRows)
{
    // afterCell is the text expected directly after the opening tag of the value cell. It is a
    // prefix, so a case may stop before the end of the table.
    struct Case {
        const char* label;
        const char* value;
        bool rows;
        std::string afterCell;
    };
    const std::string nested =
        "<table cellspacing=\"0\" cellpadding=\"3\" class=\"nestedTable\"><tr class=\"captionRow\">";
    const Case cases[] = {
        {"no value", "", true,
         nested + "<th>A</th><th>B</th></tr><tr><td>1</td><td>empty</td></tr><tr><td>3</td></tr>"},
        {"value 5", "5", true, "5" + nested + "<th>A</th>"},
        {"no rows", "", false, nested + "</tr></table></td></tr>"},
    };
    for (const Case& c : cases) {
        HtmlTree tree;
        const PropertyPtr table = node("MetaPropertyStructure", {{"id", "T"}, {"value", c.value}}, tree.controller);
        if (c.rows) {
            const PropertyPtr row = node("R", {}, table);
            node("C", {{"id", "A"}, {"value", "1"}}, row);
            node("C", {{"id", "B"}}, row);
            // Gives the second row only an A cell. The row is written with one cell and is not
            // filled up for the missing B, unlike a cell that exists without a value, which shows
            // as "empty".
            node("C", {{"id", "A"}, {"value", "3"}}, node("R", {}, table));
        }
        const std::string text = html(table);
        EXPECT_TRUE(contains(text, "<td>T</td><td colspan=\"2\">" + c.afterCell)) << c.label << "\n" << text;
    }
}

// The id stands in a script string inside an HTML attribute and is escaped for both, script first:
// the quote becomes \' and then \&#39;, and the backslash is doubled. The name is plain page text
// and gets only the HTML escapes.
TEST(HtmlDeviceWriter, TextsAreEscapedWhereTheyArePlaced)
{
    HtmlTree tree;
    const PropertyPtr device =
        node("Device", {{"id", "a'b\\c"}, {"marketingName", "<Drive> & \"x\""}}, tree.controller);
    const std::string text = html(node("Device", {{"id", "z"}}, device));
    EXPECT_TRUE(
        contains(text, "ScrollToYORReportDevice('a\\&#39;b\\\\c');\">[ &lt;Drive&gt; &amp; &quot;x&quot; ]</a>"))
        << text;
    // A Message outside an Errors list and a node with an unknown name write nothing.
    EXPECT_EQ(html(node("Message", {{"message", "m"}})), "");
    EXPECT_EQ(html(node("Unknown", {{"id", "u"}})), "");
}

} // namespace
