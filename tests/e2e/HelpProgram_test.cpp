// Black-box tests of the help command and the syntax text: the built program is run as a
// user would run it, and its standard output and exit status are checked.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "StovaneProcess.h"

namespace {

using E2E::Launch;
using E2E::run;

// The syntax text, line by line; several lines end in blanks.
constexpr const char* SYNTAX_LINES[] = {
    "",
    "CLI Syntax",
    "   A typical ZAM CLI command line consists of three parts: a target device, ",
    "   a command, and a parameter with values if necessary. Using angle brackets to",
    "   denote a required variable and plain brackets to denote an optional ",
    "   variable, the structure of a typical ZAM CLI command line is as follows:",
    "",
    "      <target> <command> [parameter=value]",
    "",
    "   <target> is of format:",
    "      [controller all|slot=#|wwn=#|chassisname=\"AAA\"|",
    "                  serialnumber=#|chassisserialnumber=#|ctrlpath=#:# ]",
    "      [array all|<id>]",
    "      [physicaldrive all|allunassigned|[#:]#:#|[#:]#:#-[#:]#:#]",
    "      [ssdphysicaldrive all|allunassigned|[#:]#:#|[#:]#:#-[#:]#:#]",
    "      [logicaldrive all|#]",
    "      [enclosure all|#:#|serialnumber=#|chassisname=#]",
    "      [ssdinfo]",
    "      Note 1: The #:#:# syntax is only needed for systems that",
    "              specify port:box:bay. Other physical drive targeting",
    "              schemes are box:bay and port:id.",
    "      Note 2: The chassisserialnumber is known in ZAM as the",
    "              RAID Array Serial Number. The chassisname is known",
    "              in ZAM as the RAID Array ID.",
    "      Note 3: ctrlpath=#:# maps to \"rerav enclosure hooked up to ",
    "              host bus adapter slot:host bus adapter port\"",
    "",
    "   Example targets:",
    "      controller slot=5",
    "      controller chassisname=\"Lab C\"",
    "      controller serialnumber=P21DA2322S",
    "      controller chassisserialnumber=9J3CJN71XDCH",
    "      controller wwn=500308B300701011",
    "      controller slot=7 array A",
    "      controller slot=5 logicaldrive 5",
    "      controller slot=5 physicaldrive 1:5",
    "      controller slot=5 physicaldrive 1E:2:3",
    "      controller slot=5 ssdphysicaldrive all",
    "      controller slot=5 enclosure 4E:1 show",
    "",
    "For detailed command information type any of the following: ",
    "   help add",
    "   help create",
    "   help delete",
    "   help diag",
    "   help modify",
    "   help remove",
    "   help shorthand",
    "   help show",
    "   help target",
    "   help rescan",
    "   help version",
    "",
    "Help also accepts commonly used CLI parameters and ZAM keywords. Adding",
    "additional keywords will further filter the help output. Examples: ",
    "   help ssp        (shows all ssp help including show and modify commands)",
    "   help ssp modify (restricts ssp help to only modify commands)",
    "   help migrate",
    "   help expand   ",
    "   help extend   ",
    "   help <keyword> <keyword> ... <keyword>",
    "",
    "   Please note that beginning with ZAM/ZAMCLI version 8.55, the term ",
    "   \"stripe size\" has been replaced by \"strip size.\"  This is a change",
    "   of labeling and does not signify a change in functionality.  When ",
    "   distributing data across multiple physical drives (striping) the",
    "   \"strip size\" is the amount of data that is written to each physical",
    "   drive.  The \"full stripe size\" refers to the combined size of all",
    "   the strips across all physical drives,  excluding parity-only drives.",
    "",
};

std::string syntaxText()
{
    std::string text;
    for (const char* line : SYNTAX_LINES) {
        text += std::string(line) + "\n";
    }
    return text;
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
