/*
 * Checks which word a command finder names as the place where a command is malformed; an empty
 * answer means that nothing was found wrong. findCommand rests on two checks, one for misplaced
 * command words and one for repeated keywords, and the second test fixes which of them wins.
 */
#include "cli/grammar/CommandFinder.h"

#include <gtest/gtest.h>

#include "cli/grammar/Tokenizer.h"

namespace {

struct Case {
    const char* commandWords;
    const char* offending;
};

TEST(CommandFinderTest, NamesTheWordAtWhichTheCommandIsMalformed)
{
    // A command word may follow help, but not a second one. With several repeated keywords the
    // last is named, so raid, raid, ss, ss gives ss. Words without a name before the equals sign,
    // as in =a =b, do not count as repeated.
    const Case cases[] = {
        {"", ""},
        {"show", ""},
        {"show config status", ""},
        {"show show", "show"},
        {"create delete", "delete"},
        {"create modify delete", "delete"},
        {"help show", ""},
        {"help show show", "show"},
        {"help help", "help"},
        {"modify raid=5 raid=1", "raid"},
        {"modify drives=1:1 spares=1:1", ""},
        {"add drives=1I:1:1 forced forced", "forced"},
        {"modify raid=5 raid=1 ss=1 ss=2", "ss"},
        {"show =a =b", ""},
        {"delete target=1", "target"},
    };
    const CCommandFinder finder;
    for (const Case& item : cases) {
        EXPECT_EQ(finder.findCommand(CLI_HELPERS::tokenize(item.commandWords, false, ' ')), item.offending)
            << item.commandWords;
    }
}

// A misplaced command word is named before a repeated keyword.
TEST(CommandFinderTest, AMisplacedCommandWordWinsOverARepetition)
{
    const CCommandFinder finder;
    const CLI_HELPERS::WordList words{"modify", "raid=5", "raid=1", "show"};
    EXPECT_EQ(finder.findMisplacedCommandWord(words), "show");
    EXPECT_EQ(finder.findRepeatedKeyword(words), "raid");
    EXPECT_EQ(finder.findCommand(words), "show");
}

} // namespace
