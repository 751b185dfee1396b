// Black-box tests of the help command and the syntax text: the built program is run as a
// user would run it, and its standard output and exit status are checked.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "StovaneProcess.h"

namespace {

using E2E::Launch;
using E2E::run;

// The syntax text as a user sees it, kept beside the tests (several lines end in blanks).
std::string syntaxText()
{
    std::ifstream file(STOVANE_TEST_DATA "/syntax.txt", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(HelpProgramTest, PrintsTheSyntaxTextByteForByte)
{
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"help"}, {"-help"}, {"-h"}, {"helpme"}}) {
        const auto result = run(Launch{arguments});
        EXPECT_EQ(result.output, syntaxText()) << arguments[0];
        EXPECT_EQ(result.status, 0) << arguments[0];
    }
}

// The syntax text goes straight to standard output, so the pager never stops it.
TEST(HelpProgramTest, SyntaxTextIsNotPaged)
{
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"help"}, {"-page", "help"}}) {
        const auto result = run(Launch{arguments, {"ZAMCLI=TRUE", "LINES=5"}});
        EXPECT_EQ(result.output.substr(0, syntaxText().size()), syntaxText()) << arguments[0];
        EXPECT_EQ(result.status, 0) << arguments[0];
    }
}

struct MissCase {
    const char* command;
    const char* message;
};

// A search without a match is an error block on standard output and exit status 1.
TEST(HelpProgramTest, ASearchWithoutMatchFails)
{
    const MissCase cases[] = {
        {"help zzzz",
         "\n\nError:    No help content matches the search criteria. Please check spelling or\n"
         "       try a different keyword.\n"},
        {"help zzzz yyyy",
         "\n\nError:    No help content matches the search criteria. Results are based on\n"
         "          commonality sets and it appears there is no commonality between\n"
         "          the specified keywords. Please check spelling, try different\n"
         "          KEYwords, or use fewer keywords in order to broaden your search.\n"},
    };
    for (const MissCase& item : cases) {
        const auto result = run(Launch{{item.command}});
        EXPECT_EQ(result.output.rfind(item.message, 0), 0u) << item.command << "\n" << result.output;
        EXPECT_EQ(result.status, 1) << item.command;
    }
}

} // namespace
