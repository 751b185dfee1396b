/*
 * Checks two plain text generators and the line wrapping by comparing exact text, blanks and line
 * ends included. wearText() and reportText() render the same kind of tree through different
 * generators: the first leaves out groups it does not know and logs them, the second gives them a
 * heading and also prints error tables. wrapped() calls the wrapping function directly. Values
 * start at column 40, counted from 0, and a level of depth indents by three blanks, so many
 * expected strings are sums built on these two numbers.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReportTreeFixtures.h"
#include "diagnostics/report/PlainTextWriter.h"
#include "support/RecordingOutputStream.h"

namespace {

using namespace ReportTest;
using QVYUDCOMMON::PropertyFactory;

const std::string CRLF = "\r\n";

std::string blanks(std::size_t count)
{
    return std::string(count, ' ');
}

std::string wearText(const PropertyPtr& property, unsigned depth = 0)
{
    TextStream out;
    QVYUDCOMMON::generatePlainText(out, property, depth);
    return out.text;
}

std::string reportText(const PropertyPtr& property, unsigned depth = 0)
{
    TextStream out;
    QVYUDCOMMON::generatePlainTextWithErrors(out, property, depth);
    return out.text;
}

// column tells the writer where on its line the text starts; the blanks before it are not written.
// Only continuation lines carry their own indent.
std::string wrapped(const std::string& text, unsigned column, unsigned width = QVYUDCOMMON::TEXT_LINE_WIDTH)
{
    TextStream out;
    QVYUDCOMMON::writeWrappedText(out, Common::string(std::string_view(text)), Common::string("\r\n"), column, width);
    return out.text;
}

// The indent counts towards the 40 columns: 3 + 13 + 24 = 40 at depth 1. Once indent and label
// reach 40, a single blank still separates the value, which then starts one column later.
TEST(PlainTextWriter, ItemAlignment)
{
    struct Case {
        const char* label;
        unsigned depth;
        std::string id;
        std::string expected;
    };
    const Case cases[] = {
        {"13-character label", 0, "Serial Number", "Serial Number" + blanks(27) + "v\r\n"},
        {"at depth 1", 1, "Serial Number", blanks(3) + "Serial Number" + blanks(24) + "v\r\n"},
        {"39 characters in all", 1, std::string(36, 'L'), blanks(3) + std::string(36, 'L') + " v\r\n"},
        {"40 characters in all", 0, std::string(40, 'L'), std::string(40, 'L') + " v\r\n"},
        {"no label", 0, "", blanks(40) + "v\r\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wearText(node("MetaProperty", {{"id", c.id}, {"value", "v"}}), c.depth), c.expected) << c.label;
    }
    // An item without a value prints "empty"; with a metaValue, the value follows it in brackets.
    EXPECT_EQ(wearText(node("MetaProperty", {{"id", "A"}})), "A" + blanks(39) + "empty\r\n");
    EXPECT_EQ(wearText(node("MetaProperty", {{"id", "A"}, {"value", "5"}, {"metaValue", "Five"}})),
              "A" + blanks(39) + "Five (5)\r\n");
}

TEST(PlainTextWriter, WordWrap)
{
    // From column 40 to width 160 there is room for 120 characters. This text fills it exactly (59
    // + 1 + 60), and the next one is a character too long.
    const std::string words120 = std::string(59, 'a') + " " + std::string(60, 'b');
    const std::string words121 = std::string(60, 'a') + " " + std::string(60, 'b');
    struct Case {
        const char* label;
        std::string text;
        unsigned column;
        unsigned width;
        std::string expected;
    };
    // A line breaks at the last blank that fits, and that blank is dropped. A word longer than the
    // room is cut at 120 characters. A blank after just one character is not used, so "a " stays
    // with 118 letters of the long word, whereas the blank after "aa" does break the line. With
    // the column at or beyond the width there is no room to compute, and the text stays in one
    // piece.
    const Case cases[] = {
        {"fits at column 40", words120, 40, 160, words120},
        {"broken at the last blank", words121 + " c", 40, 160,
         std::string(60, 'a') + "\r\n" + blanks(40) + std::string(60, 'b') + " c"},
        {"blank at the break is dropped", std::string(60, 'a') + " " + std::string(70, 'b'), 40, 160,
         std::string(60, 'a') + "\r\n" + blanks(40) + std::string(70, 'b')},
        {"column beyond the width", "long text here", 170, 160, "long text here"},
        {"word longer than the room", std::string(130, 'x'), 40, 160,
         std::string(120, 'x') + "\r\n" + blanks(40) + std::string(10, 'x')},
        {"only a blank too early to use", "a " + std::string(130, 'x'), 40, 160,
         "a " + std::string(118, 'x') + "\r\n" + blanks(40) + std::string(12, 'x')},
        {"long word after a broken line", "aa " + std::string(250, 'x'), 40, 160,
         "aa\r\n" + blanks(40) + std::string(120, 'x') + "\r\n" + blanks(40) + std::string(120, 'x') + "\r\n" +
             blanks(40) + std::string(10, 'x')},
        {"column equal to the width", "some text", 160, 160, "some text"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(wrapped(c.text, c.column, c.width), c.expected) << c.label;
    }
}

TEST(PlainTextWriter, WrappedLinesStayWithinTheWidth)
{
    std::string value;
    for (int i = 0; i < 60; ++i) {
        // Mixes short words with words of 130 letters, longer than the 120 that fit, so both
        // breaking at blanks and cutting within a word occur.
        value += (i % 7 == 0 ? std::string(130, 'w') : "word") + std::string(" ");
    }
    const std::string text = wrapped(value, 40);
    std::size_t start = 0;
    for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
        // The first line lacks the 40 columns before the text, so they are added here; later lines
        // already contain their indent.
        EXPECT_LE(end - start + (start == 0 ? 40 : 0), 160u);
        start = end + 2;
    }
    // The last line has no line end and is not seen by the loop.
    EXPECT_LE(text.size() - start, 160u);
}

// A column is as wide as its longest heading or value, here 3 for A and 5 for BB, plus one blank.
// Cells are placed by id, not by position: the second row has no A, so four blanks stand before
// its 12345.
TEST(PlainTextWriter, ColumnTable)
{
    const PropertyPtr table = node("MetaPropertyStructure", {{"id", "Table1"}});
    const PropertyPtr first = node("Row", {}, table);
    node("Cell", {{"id", "A"}, {"value", "abc"}}, first);
    node("Cell", {{"id", "BB"}, {"value", "d"}}, first);
    node("Cell", {{"id", "BB"}, {"value", "12345"}}, node("Row", {}, table));
    EXPECT_EQ(wearText(table), "Table1" + blanks(34) + "A" + blanks(3) + "BB" + blanks(4) + CRLF + blanks(40) +
                                   "--- ----- " + CRLF + blanks(40) + "abc d     " + CRLF + blanks(40) + blanks(4) +
                                   "12345 " + CRLF + CRLF);
}

// With a value, the label line holds the value and the table starts on the next line at column 40.
// A value without rows still leaves that next line, consisting of 40 blanks.
TEST(PlainTextWriter, TableValueAndEmptyTables)
{
    struct Case {
        const char* label;
        const char* value;
        bool rows;
        std::string expected;
    };
    const Case cases[] = {
        {"value and rows", "7", true,
         "T" + blanks(39) + "7" + CRLF + blanks(40) + "A " + CRLF + blanks(40) + "- " + CRLF + blanks(40) + "1 " +
             CRLF + CRLF},
        {"neither value nor rows", "", false, "T" + blanks(39) + CRLF},
        {"value without rows", "7", false, "T" + blanks(39) + "7" + CRLF + blanks(40) + CRLF},
    };
    for (const Case& c : cases) {
        const PropertyPtr table = node("MetaPropertyStructure", {{"id", "T"}, {"value", c.value}});
        if (c.rows) {
            node("Cell", {{"id", "A"}, {"value", "1"}}, node("Row", {}, table));
        }
        EXPECT_EQ(wearText(table), c.expected) << c.label;
    }
}

TEST(PlainTextWriter, HeadingsAndTheirPath)
{
    const PropertyPtr root = PropertyFactory::GetRoot(Common::string("VantisSSDWearGaugeReport"));
    const PropertyPtr controller = node("Device", {{"marketingName", "C"}}, root);
    const PropertyPtr drive = node("Device", {{"marketingName", "D"}}, controller);
    const PropertyPtr info = node("MetaStructure", {{"id", "Physical Drive Info"}, {"variation", "V"}}, drive);
    node("MetaProperty", {{"id", "x"}, {"value", "1"}}, info);
    // The heading joins the names from the outermost device down to the group and leaves out the
    // root. At depth 2 the item is one level deeper, hence 3 * 3 = 9 blanks.
    EXPECT_EQ(wearText(info, 2),
              CRLF + "C : D : Physical Drive Info (V)" + CRLF + CRLF + blanks(9) + "x" + blanks(30) + "1" + CRLF);
    // Starting two devices higher gives the same heading, but devices add no depth, so the item is
    // indented by only 3.
    EXPECT_EQ(wearText(controller),
              CRLF + "C : D : Physical Drive Info (V)" + CRLF + CRLF + blanks(3) + "x" + blanks(36) + "1" + CRLF);
    // A group with an empty id ends the path at its parent, without a trailing separator.
    const PropertyPtr anonymous =
        node("MetaStructure", {{"id", ""}}, node("MetaStructure", {{"id", "Parent Id"}}, drive));
    EXPECT_EQ(reportText(anonymous), CRLF + "C : D : Parent Id" + CRLF + CRLF);
}

TEST(PlainTextWriter, WearReportSkipsOtherNodesToTheDebugLog)
{
    struct Case {
        const char* name;
        const char* id;
    };
    const Case cases[] = {{"MetaStructure", "Other Group"}, {"Errors", ""}, {"Message", ""}};
    for (const Case& c : cases) {
        // Created anew for each case, and before the rendering, so that it holds only this case's
        // message.
        TestSupport::RecordedDebugLog log;
        const PropertyPtr skipped = node(c.name, {{"id", c.id}});
        node("MetaProperty", {{"id", "x"}}, skipped);
        EXPECT_EQ(wearText(skipped), "") << c.name;
        // Exactly one message is expected: the item below the skipped node is neither written nor
        // logged.
        EXPECT_EQ(log.sink().logMessages(),
                  std::vector<std::string>{std::string("Plain text generator property name undefined: ") + c.name});
    }
    // A known group gets its heading even when it has no items.
    EXPECT_EQ(wearText(node("MetaStructure", {{"id", "VantisSSD Wear Gauge"}})),
              CRLF + "VantisSSD Wear Gauge" + CRLF + CRLF);
}

TEST(PlainTextWriter, DiagnosticReportHeadsEveryGroup)
{
    const PropertyPtr group = node("MetaStructure", {{"id", "Other Group"}});
    node("MetaProperty", {{"id", "x"}, {"value", "1"}}, group);
    EXPECT_EQ(reportText(group), CRLF + "Other Group" + CRLF + CRLF + blanks(3) + "x" + blanks(36) + "1" + CRLF);
    // Neither device has a name, so no heading appears, and the item two devices down still starts
    // at column 0.
    const PropertyPtr outer = node("Device");
    node("MetaProperty", {{"id", "y"}, {"value", "2"}}, node("Device", {}, outer));
    EXPECT_EQ(reportText(outer), "y" + blanks(39) + "2" + CRLF);
}

// The widths come from the longest entry: 20 for the name, 8 for the word Severity, 17 for the
// message. Headings and dashes are padded in the last column, but messages are not, so the
// 12-letter one ends its line directly.
TEST(PlainTextWriter, DeviceErrorTable)
{
    const PropertyPtr root = PropertyFactory::GetRoot(Common::string("YORReport"));
    const std::string controllerName(20, 'C');
    const PropertyPtr controller = node("Device", {{"marketingName", controllerName}}, root);
    const PropertyPtr errors = node("Errors", {}, controller);
    node("Message", {{"marketingName", controllerName}, {"severity", "Warning"}, {"message", std::string(17, 'm')}},
         errors);
    // Unlike the HTML error list, this table includes a child that is not named Message.
    node("Other",
         {{"marketingName", std::string(16, 'D')}, {"severity", "Critical"}, {"message", std::string(12, 'n')}},
         errors);
    const std::string expected = CRLF + controllerName + " : Device Error Report" + CRLF + CRLF + "Device" +
                                 blanks(15) + "Severity Error" + blanks(13) + CRLF + std::string(20, '-') + " " +
                                 std::string(8, '-') + " " + std::string(17, '-') + " " + CRLF + controllerName +
                                 " Warning  " + std::string(17, 'm') + CRLF + std::string(16, 'D') + blanks(4) +
                                 " Critical " + std::string(12, 'n') + CRLF + CRLF;
    // Depth 3 is passed to show that the table is not indented.
    EXPECT_EQ(reportText(errors, 3), expected);
}

TEST(PlainTextWriter, ErrorTableEdges)
{
    const PropertyPtr errors = node("Errors");
    EXPECT_EQ(reportText(errors), "");
    // Has no severity, so that column is filled with 8 blanks. With entries this short the
    // headings set the widths: 6, 8 and 5.
    node("Message", {{"marketingName", "D"}, {"message", "m"}}, errors);
    const std::string text = reportText(errors);
    EXPECT_NE(text.find(CRLF + "Device Severity Error " + CRLF + "------ -------- ----- " + CRLF + "D" + blanks(5) +
                        " " + blanks(8) + " m" + CRLF),
              std::string::npos)
        << text;
    // A message of 200 characters stays on one line, because error messages are not wrapped. The
    // missing name leaves 6 blanks.
    const PropertyPtr longMessage = node("Errors");
    node("Message", {{"message", std::string(200, 'm')}}, longMessage);
    EXPECT_NE(reportText(longMessage).find(blanks(6) + " " + blanks(8) + " " + std::string(200, 'm') + CRLF),
              std::string::npos);
}

} // namespace
