/*
 * Checks the line breaking of wrapText, its variant wrapTextByLine that lays out the lines between
 * newlines separately, and the word lookup wordAtPosition. The layouts are tables of WrapCase run
 * as parameterised tests. The result also depends on the host: if the hypervisor edition's program
 * file exists, one blank is appended to the text. That is why the wrapping fixtures hold a
 * ScratchHostIo, and why only the last one creates the file.
 */
#include "cli/output/TextWrap.h"

#include <gtest/gtest.h>

#include <string>

#include "cli/output/HypervisorEdition.h"
#include "support/ScratchHostIo.h"

namespace {

// As long as the "Error: " prefix, so continuation lines stand under the first character of the
// text. At width 79 this leaves 72 columns for text.
const std::string INDENT(7, ' ');

struct WrapCase {
    const char* name;
    std::string text;
    std::string prefix;
    unsigned width;
    std::string expected;
};

// GoogleTest finds this function through the namespace of WrapCase, so the two must stay together.
// It makes a failure show the case name.
void PrintTo(const WrapCase& c, std::ostream* out) { *out << c.name; }

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {
protected:
    TestSupport::ScratchHostIo m_host;
};

TEST_P(WrapTextTest, LaysOutTheText)
{
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrapText(c.text, c.prefix, c.width), c.expected);
}

// The lengths sit around the 72 free columns: X72 fills the line, X71 leaves room for one blank,
// and X70 for a blank and one more character. Y80 does not fit on a line and must be broken.
const std::string X70(70, 'x');
const std::string X71(71, 'x');
const std::string X72(72, 'x');
const std::string Y80(80, 'y');

// LongWordInMiddleIsBroken, in numbers: the prefix and "ab " take 10 of 79 columns, 69 letters
// fill the line and the other 11 follow under the indent. Blanks that would start a new line are
// dropped, but one that exactly fills the line stays. A newline does not end a word here, so
// "ab\ncd" moves as a whole and cd lands at the margin.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WrapTextTest,
    ::testing::Values(
        WrapCase{"Short", "Invalid command.", "Error: ", 79, "Error: Invalid command."},
        WrapCase{"Empty", "", "Error: ", 79, "Error: "},
        WrapCase{"FillsColumn79", X72, "Error: ", 79, "Error: " + X72},
        WrapCase{"FirstWordTooLongIsBroken", X72 + "z", "Error: ", 79, "Error: " + X72 + "\n" + INDENT + "z"},
        WrapCase{"StraddlingLastWordMovesWhole", X70 + " straddle", "Error: ", 79,
                 "Error: " + X70 + "\n" + INDENT + "straddle"},
        WrapCase{"StraddlingWordKeepsFollowingText", X70 + " straddle more", "Error: ", 79,
                 "Error: " + X70 + "\n" + INDENT + "straddle more"},
        WrapCase{"BlankThatFillsLineStays", X71 + " next", "Error: ", 79, "Error: " + X71 + " \n" + INDENT + "next"},
        WrapCase{"BlanksOnFullLineDropped", X72 + "  next", "Error: ", 79, "Error: " + X72 + "\n" + INDENT + "next"},
        WrapCase{"LongWordInMiddleIsBroken", "ab " + Y80, "Error: ", 79,
                 "Error: ab " + std::string(69, 'y') + "\n" + INDENT + std::string(11, 'y')},
        WrapCase{"NewlineStartsIndentedLine", "first\nsecond", "Error: ", 79, "Error: first\n" + INDENT + "second"},
        WrapCase{"NewlineInsideMovedWordStartsAtMargin", X70 + " ab\ncd", "Error: ", 79,
                 "Error: " + X70 + "\n" + INDENT + "ab\ncd"},
        WrapCase{"EmptyPrefix", "aaaa bbbb cccc", "", 9, "aaaa bbbb\ncccc"},
        WrapCase{"EmptyPrefixDropsBlanksOnAnEmptyLine", "  ab\n cd\n ", "", 9, "ab\ncd\n"},
        WrapCase{"ThreeBlankIndent", "one two three", "   ", 10, "   one two\n   three"}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

class WrapTextByLineTest : public ::testing::TestWithParam<WrapCase> {
protected:
    TestSupport::ScratchHostIo m_host;
};

TEST_P(WrapTextByLineTest, LaysOutEachLineOnItsOwn)
{
    const WrapCase& c = GetParam();
    EXPECT_EQ(Output::wrapTextByLine(c.text, c.prefix, c.width), c.expected);
}

const std::string BODY_INDENT(3, ' ');

// The width includes the indent: of 80 letters, 79 - 3 = 76 fit on the first line and 4 go to the
// next. A newline at the very end opens one more line, which consists of the indent alone.
INSTANTIATE_TEST_SUITE_P(
    Layouts, WrapTextByLineTest,
    ::testing::Values(
        WrapCase{"NoNewlineAsWrapText", X70 + " straddle", "Error: ", 79, "Error: " + X70 + "\n" + INDENT + "straddle"},
        // The word before a newline moves alone, and the text after the newline is indented.
        WrapCase{"NewlineEndsTheMovedWord", X70 + " ab\ncd", "Error: ", 79,
                 "Error: " + X70 + "\n" + INDENT + "ab\n" + INDENT + "cd"},
        WrapCase{"TrailingNewlineLeavesTheIndent", "one\n", BODY_INDENT, 79, BODY_INDENT + "one\n" + BODY_INDENT},
        WrapCase{"BlanksAfterANewlineStay", "one\n   two", BODY_INDENT, 79, BODY_INDENT + "one\n" + BODY_INDENT + "   two"},
        WrapCase{"EmptyLinesKeepTheIndent", "a\n\nb", BODY_INDENT, 79,
                 BODY_INDENT + "a\n" + BODY_INDENT + "\n" + BODY_INDENT + "b"},
        WrapCase{"LongLineCutAtTheWidthUnderTheIndent", "x\n" + Y80, BODY_INDENT, 79,
                 BODY_INDENT + "x\n" + BODY_INDENT + std::string(76, 'y') + "\n" + BODY_INDENT + "yyyy"},
        WrapCase{"EmptyTextIsThePrefix", "", "<target> rescan ", 79, "<target> rescan "},
        WrapCase{"EmptyPrefixDropsTheBlank", " ", "", 79, ""}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

struct WordCase {
    std::string text;
    std::size_t position;
    std::string expected;
};

TEST(WordAtPositionTest, FindsTheBlankDelimitedWord)
{
    // A position on a blank stands for the word that starts right after it: position 5 in "hello
    // world" gives world, while in "a  b" another blank follows and the result is empty. A
    // position at the end of the text gives an empty word too. Newlines count as part of a word.
    const WordCase cases[] = {
        {"hello world", 0, "hello"}, {"hello world", 3, "hello"}, {"hello world", 5, "world"},
        {"hello world", 10, "world"}, {"a  b", 1, ""},            {"abc", 3, ""},
        {"abc ", 3, ""},             {"x\ny z", 2, "x\ny"},
    };
    for (const WordCase& c : cases) {
        EXPECT_EQ(wordAtPosition(c.text, c.position), c.expected) << c.text << " @" << c.position;
    }
}

class HypervisorEditionWrapTest : public ::testing::Test {
protected:
    // The file must exist before the first wrap call of the test, since its presence is what
    // switches the extra blank on.
    void SetUp() override { m_host.createFile(Output::HYPERVISOR_EDITION_PROGRAM_FILE); }

    TestSupport::ScratchHostIo m_host;
};

TEST_F(HypervisorEditionWrapTest, AppendsOneBlank)
{
    EXPECT_EQ(wrapText("abc", "Error: ", 79), "Error: abc ");
}

// The blank goes to the end of the whole text, not of each of its lines.
TEST_F(HypervisorEditionWrapTest, OneBlankForAllTheLines)
{
    EXPECT_EQ(Output::wrapTextByLine("a\nb", "   ", 79), "   a\n   b ");
    // Three blanks of indent for the empty last line, plus the appended one, make four.
    EXPECT_EQ(Output::wrapTextByLine("a\n", "   ", 79), "   a\n    ");
    // With an empty prefix the appended blank would stand alone on an empty line, where blanks are
    // dropped.
    EXPECT_EQ(Output::wrapTextByLine("a\n", "", 79), "a\n");
}

TEST_F(HypervisorEditionWrapTest, AppendedBlankOnFullLineIsDropped)
{
    // 7 + 72 characters already fill the 79 columns, so there is no room for the blank and it does
    // not start a new line.
    EXPECT_EQ(wrapText(X72, "Error: ", 79), "Error: " + X72);
}

} // namespace
