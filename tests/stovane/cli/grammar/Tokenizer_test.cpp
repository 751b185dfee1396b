/*
 * Checks how a line is split into words at a chosen separator, with quotes keeping separators
 * inside a word, and how a word list is printed for inspection.
 */
#include "cli/grammar/Tokenizer.h"

#include <gtest/gtest.h>

namespace {

using CLI_HELPERS::WordList;

struct TokenizeCase {
    const char* line;
    bool keepQuotes;
    char separator;
    WordList expected;
};

// A run of separators between words counts as one. At the start it gives a single empty word, at
// the end none. Quotes join what they enclose to the text around them, so pre"mid dle"post is one
// word, and an unclosed quote runs to the end. With a colon as separator, blanks are ordinary
// characters.
const TokenizeCase TOKENIZE_CASES[] = {
    {"ctrl  all   show", false, ' ', {"ctrl", "all", "show"}},
    {" ctrl all", false, ' ', {"", "ctrl", "all"}},
    {"   ctrl all", false, ' ', {"", "ctrl", "all"}},
    {"ctrl all ", false, ' ', {"ctrl", "all"}},
    {"ctrl all    ", false, ' ', {"ctrl", "all"}},
    {"", false, ' ', {}},
    {" ", false, ' ', {""}},
    {"chassisname=\"My Box\" show", false, ' ', {"chassisname=My Box", "show"}},
    {"chassisname=\"My Box\" show", true, ' ', {"chassisname=\"My Box\"", "show"}},
    {"a \"b c", false, ' ', {"a", "b c"}},
    {"a \"b c", true, ' ', {"a", "\"b c"}},
    {"x=\"\" y", false, ' ', {"x=", "y"}},
    {"a \"\" b", false, ' ', {"a", "", "b"}},
    {"a \"\" b", true, ' ', {"a", "\"\"", "b"}},
    {"pre\"mid dle\"post next", false, ' ', {"premid dlepost", "next"}},
    {"1I:1:1", false, ':', {"1I", "1", "1"}},
    {"1I::1", false, ':', {"1I", "1"}},
    {"1I:1 2:3", false, ':', {"1I", "1 2", "3"}},
};

TEST(Tokenizer, SplitsAtSeparatorsAndHonoursQuotes)
{
    for (const TokenizeCase& c : TOKENIZE_CASES) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CLI_HELPERS::tokenize(c.line, c.keepQuotes, c.separator), c.expected);
    }
}

TEST(Tokenizer, DumpWordsFramesEveryWordOnItsOwnLine)
{
    // The frame makes an empty word visible: it shows as six X in a row.
    EXPECT_EQ(CLI_HELPERS::dumpWords({"ctrl", "", "show"}), "XXXctrlXXX\nXXXXXX\nXXXshowXXX\n");
    EXPECT_EQ(CLI_HELPERS::dumpWords({}), "");
}

} // namespace
