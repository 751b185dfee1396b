/*
 * Checks how single words are sorted into commands, flags and parameter names, and how a whole
 * command line is searched for the all keyword. Both tests run through a table and report the
 * entry that failed.
 */
#include "cli/grammar/KeywordSets.h"

#include <gtest/gtest.h>

namespace {

// The three answers are independent: ssp is both a flag and a parameter, while controller is none
// of them.
struct KeywordCase {
    const char* word;
    bool command;
    bool flag;
    bool parameter;
};

// Words have to match exactly, so a capital, as in Create, or a trailing blank, as in "show ",
// makes a known word unknown.
const KeywordCase KEYWORD_CASES[] = {
    {"create", true, false, false},
    {"autoconfig", true, false, false},
    {"setcache", true, false, false},
    {"Create", false, false, false},
    {"forced", false, true, false},
    {"FORCED", false, false, false},
    {"consolidatespace", false, true, false},
    {"pdrescan", false, true, false},
    {"ldrefresh", false, true, false},
    {"ssp", false, true, true},
    {"view", false, true, true},
    {"exitonerror", false, true, true},
    {"drives", false, false, true},
    {"degradedperformanceoptimization", false, false, true},
    {"raid1writebuffering", false, false, true},
    {"controller", false, false, false},
    {"", false, false, false},
    {"show ", false, false, false},
};

TEST(KeywordSets, ClassifyExactLowerCaseWords)
{
    for (const KeywordCase& c : KEYWORD_CASES) {
        SCOPED_TRACE(c.word);
        EXPECT_EQ(CLI_HELPERS::isCommandWord(c.word), c.command);
        EXPECT_EQ(CLI_HELPERS::isFlagWord(c.word), c.flag);
        EXPECT_EQ(CLI_HELPERS::isParameterName(c.word), c.parameter);
    }
}

struct AllKeywordCase {
    const char* command;
    bool expected;
};

// Only the text before the command word counts, so "show all" does not qualify. The match also
// succeeds inside a longer word, as in allunassigned or chassisname=ball. A line without a command
// word is searched too.
const AllKeywordCase ALL_KEYWORD_CASES[] = {
    {"ctrl all show", true},
    {"ctrl slot=1 show all", false},
    {"ctrl chassisname=ball show", true},
    {"ctrl slot=1 pd allunassigned show", true},
    {"ctrl slot=1\tarray all\tdelete", true},
    {"all", true},
    {"ctrl slot=1 ld 1 show", false},
    {"", false},
};

TEST(KeywordSets, AllKeywordIsLookedForBeforeTheCommandWordOnly)
{
    for (const AllKeywordCase& c : ALL_KEYWORD_CASES) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(CLI_HELPERS::hasAllKeyword(c.command), c.expected);
    }
}

} // namespace
