#include "common/TextReplacement.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Common::replaceAll;
using Common::splitString;

struct ReplaceCase {
    const char* text;
    const char* from;
    const char* to;
    const char* expected;
};

constexpr ReplaceCase REPLACE_CASES[] = {
    {"a-b-c", "-", "--", "a--b--c"},
    {"a-b-c", "-", "-", "a-b-c"},
    {"aaa", "a", "aa", "aaaaaa"},
    {"abcabc", "abc", "", ""},
    {"xabcx", "abc", "y", "xyx"},
    {"no match", "z", "y", "no match"},
    {"", "a", "b", ""},
    {"keep", "", "x", "keep"},
};

TEST(ReplaceAllTest, ReplacesEveryOccurrenceWithoutSearchingInsertedText)
{
    for (const ReplaceCase& c : REPLACE_CASES) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.from << " -> " << c.to);
        std::string standard = c.text;
        replaceAll(standard, c.from, c.to);
        EXPECT_EQ(standard, c.expected);

        Common::string own(c.text);
        replaceAll(own, Common::string(c.from), Common::string(c.to));
        EXPECT_EQ(std::string(own.view()), c.expected);
    }
}

TEST(ReplaceAllTest, KeepsNulBytesOfACommonString)
{
    Common::string text(std::string_view("a\0-b", 4));
    replaceAll(text, Common::string("-"), Common::string("+"));
    EXPECT_EQ(std::string(text.view()), std::string("a\0+b", 4));
}

std::vector<std::string> split(const char* text, const char* separator)
{
    std::vector<std::string> pieces;
    for (const Common::string& piece : splitString(Common::string(text), Common::string(separator))) {
        pieces.emplace_back(piece.view());
    }
    return pieces;
}

TEST(SplitStringTest, KeepsEmptyPiecesInOrder)
{
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(split("a,,b", ","), (Pieces{"a", "", "b"}));
    EXPECT_EQ(split("a,b,", ","), (Pieces{"a", "b", ""}));
    EXPECT_EQ(split("a*-*b*-*c", "*-*"), (Pieces{"a", "b", "c"}));
    EXPECT_EQ(split("abc", ","), (Pieces{"abc"}));
    EXPECT_EQ(split("", ","), (Pieces{""}));
    EXPECT_EQ(split("abc", ""), (Pieces{"abc"}));
}

} // namespace
