#include "common/TextScanning.h"

#include <gtest/gtest.h>

#include <string_view>

namespace {

using Common::skipBlanks;
using Common::skipRun;
using Common::trimBlanks;
using Common::size_type;

struct SkipCase {
    std::string_view text;
    size_type start;
    bool forward;
    size_type end;
    char character;
};

TEST(SkipBlanksTest, MovesOverBlanksAndTabsWithinTheText)
{
    const SkipCase cases[] = {
        {"  \tab", 0, true, 3, 'a'},
        {"ab \t ", 4, false, 1, 'b'},
        {"   ", 0, true, 3, '\0'},
        {"   ", 2, false, 0, ' '},
        {"a\nb", 1, true, 1, '\n'},
        {" \xFF ", 0, true, 1, '\xFF'},
        {"", 0, true, 0, '\0'},
        {"", 0, false, 0, '\0'},
        {"ab", 2, false, 2, '\0'},
        {"  ", 7, true, 7, '\0'},
        {"  ", 7, false, 7, '\0'},
    };
    for (const SkipCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" from " << c.start << (c.forward ? " up" : " down"));
        size_type position = c.start;
        EXPECT_EQ(skipBlanks(Common::string(c.text), position, c.forward), c.character);
        EXPECT_EQ(position, c.end);
    }
}

TEST(TrimBlanksTest, MovesStartAndEndInwards)
{
    size_type start = 0;
    size_type end = 5;
    trimBlanks(Common::string("  ab\t "), start, end);
    EXPECT_EQ(start, 2u);
    EXPECT_EQ(end, 3u);

    start = 0;
    end = 3;
    trimBlanks(Common::string(" \t \t"), start, end);
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(end, 0u);
}

struct RunCase {
    std::string_view text;
    size_type start;
    char c;
    bool forward;
    size_type maximum;
    size_type end;
    char character;
};

TEST(SkipRunTest, MovesOverAtMostTheMaximumOfOneCharacter)
{
    const RunCase cases[] = {
        {"---x", 0, '-', true, 10, 3, 'x'},
        {"---x", 0, '-', true, 2, 2, '-'},
        {"---x", 0, '-', true, 0, 0, '-'},
        {"x---", 3, '-', false, 10, 0, 'x'},
        {"---", 2, '-', false, 10, 0, '-'},
        {"---", 0, '-', true, 10, 3, '\0'},
        {"\xFF\xFF", 0, '\xFF', true, 10, 0, '\xFF'},
        {std::string_view("\0\0", 2), 0, '\0', true, 10, 2, '\0'},
    };
    for (const RunCase& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" from " << c.start);
        size_type position = c.start;
        EXPECT_EQ(skipRun(Common::string(c.text), position, c.c, c.forward, c.maximum), c.character);
        EXPECT_EQ(position, c.end);
    }
}

} // namespace
