/*
 * Checks how wrapText breaks a message into lines and how wordAtPosition picks a word out of a
 * text. The layout cases run as one parameterised test on a scratch host, and a second fixture
 * creates the hypervisor edition's program file first, which changes the expected output by a
 * trailing blank.
 */
#include "cli/TextWrap.h"

#include <gtest/gtest.h>

#include <string>

#include "support/ScratchHostIo.h"
#include "cli/HypervisorEdition.h"

namespace {

// As long as "Error: ", so continuation lines start below the text and not below the prefix.
const std::string INDENT(7, ' ');

struct WrapCase {
    // Becomes part of the test's name, so it has to be unique and free of blanks.
    const char* name;
    std::string text;
    std::string prefix;
    unsigned width;
    std::string expected;
};

class WrapTextTest : public ::testing::TestWithParam<WrapCase> {
protected:
    TestSupport::ScratchHostIo m_host;
};

TEST_P(WrapTextTest, LaysOutTheText)
{
    const WrapCase& c = GetParam();
    EXPECT_EQ(wrapText(c.text, c.prefix, c.width), c.expected);
}

// Sized around the 79 columns less the 7 of "Error: ": 72 characters fill the line, 71 leave room
// for one blank, and 70 for a blank and one more character.
const std::string X70(70, 'x');
const std::string X71(71, 'x');
const std::string X72(72, 'x');
// After "Error: ab " 69 columns are left, so the 80 characters split into 69 and 11.
const std::string Y80(80, 'y');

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
        WrapCase{"ThreeBlankIndent", "one two three", "   ", 10, "   one two\n   three"}),
    [](const ::testing::TestParamInfo<WrapCase>& info) { return info.param.name; });

struct WordCase {
    std::string text;
    std::size_t position;
    std::string expected;
};

TEST(WordAtPositionTest, FindsTheBlankDelimitedWord)
{
    // A position on a blank gives the word that starts right after it, so 5 in "hello world" finds
    // "world"; a second blank or the end of the text there gives nothing. A newline does not end a
    // word.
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
    // The file must exist before wrapText is called.
    void SetUp() override { m_host.createFile(HYPERVISOR_EDITION_PROGRAM_FILE); }

    TestSupport::ScratchHostIo m_host;
};

TEST_F(HypervisorEditionWrapTest, AppendsOneBlank)
{
    EXPECT_EQ(wrapText("abc", "Error: ", 79), "Error: abc ");
}

TEST_F(HypervisorEditionWrapTest, AppendedBlankOnFullLineIsDropped)
{
    // The text already fills column 79, so the extra blank would be the 80th character.
    EXPECT_EQ(wrapText(X72, "Error: ", 79), "Error: " + X72);
}

} // namespace
