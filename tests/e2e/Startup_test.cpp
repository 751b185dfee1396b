/*
 * Starts the built program with chosen arguments, environment and user, and checks the printed
 * text and the exit status, to pin down which words count as options, who may start it and what
 * works without devices. Each case describes its start in a Launch and hands it to run, which
 * gives no input and returns standard output and error as one text. The tests share no state; the
 * last one writes machine files of its own and names them in the environment.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "StovaneProcess.h"
#include "support/TempDirectory.h"

namespace {

using E2E::contains;
using E2E::Launch;
using E2E::run;

TEST(StartupTest, MopupRemovesTheLockForAnyUser)
{
    // The second round drops to another user, whose ordinary start is refused with status 1, so
    // removing the lock must not depend on that check.
    for (const bool unprivileged : {false, true}) {
        const auto result = run(Launch{{"-mopup"}, {}, unprivileged});
        EXPECT_EQ(result.output, "Removing Locks\n");
        EXPECT_EQ(result.status, 0);
    }
}

TEST(StartupTest, MopupWithOtherWordsIsAnOrdinaryCommand)
{
    // The words are joined and then divided at the semicolon: "-mopup" alone is an invalid
    // command, while "show view" still runs and prints the view. The earlier failure decides the
    // status.
    const auto result = run(Launch{{"-mopup;show", "view"}});
    EXPECT_FALSE(contains(result.output, "Removing Locks"));
    EXPECT_TRUE(contains(result.output, "Invalid command")) << result.output;
    EXPECT_TRUE(contains(result.output, "view=logical")) << result.output;
    EXPECT_EQ(result.status, 1);
}

// A refused start is a failure: the message and status 1.
TEST(StartupTest, AStartByAnotherUserThanRootIsRefusedWithStatusOne)
{
    const auto result = run(Launch{{"version"}, {}, true});
    EXPECT_TRUE(contains(result.output, "Error: You need to have administrator rights to continue.")) << result.output;
    EXPECT_FALSE(contains(result.output, "ZAM CLI Version"));
    EXPECT_EQ(result.status, 1);
}

TEST(StartupTest, VersionPrintsTheProgramVersion)
{
    const auto result = run(Launch{{"version"}});
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(result.output.rfind("\n   ZAM CLI Version: 9.40.12.0\n", 0), 0u) << result.output;
    EXPECT_EQ(result.output.substr(result.output.size() - 2), "\n\n");
    EXPECT_EQ(result.status, 0);
}

TEST(StartupTest, HelpOptionPrintsTheSyntaxTextAndExitsZero)
{
    for (const char* option : {"-help", "-h"}) {
        const auto result = run(Launch{{option}});
        EXPECT_TRUE(contains(result.output, "CLI Syntax\n")) << option;
        EXPECT_EQ(result.status, 0) << option;
    }
}

// Option names are compared whole and case-sensitively; anything else is part of the command.
TEST(StartupTest, AnOptionInOtherLetterCaseIsPartOfTheCommand)
{
    // Both words are options, so no command is left and the program goes on to detect controllers.
    // Its input is already closed, which ends it with status 0.
    const auto asOption = run(Launch{{"-page", "-nocmdlinehistory"}});
    EXPECT_TRUE(contains(asOption.output, "Detecting Controllers...")) << asOption.output;
    EXPECT_EQ(asOption.status, 0);

    const auto asWord = run(Launch{{"-Page", "-nocmdlinehistory"}});
    EXPECT_FALSE(contains(asWord.output, "Detecting Controllers...")) << asWord.output;
    EXPECT_TRUE(contains(asWord.output, "Invalid command")) << asWord.output;
    EXPECT_EQ(asWord.status, 1);
}

TEST(StartupTest, EmbeddedModeStillShowsEachCommandsOutput)
{
    // The output is compared whole, so none of these values may suppress the answer or add a line
    // to it.
    for (const char* value : {"ZAMCLI=TRUE", "ZAMCLI=true", "ZAMCLI=TRUEX"}) {
        const auto result = run(Launch{{"show view"}, {value}});
        EXPECT_EQ(result.output, "\n   view=logical\n\n") << value;
        EXPECT_EQ(result.status, 0) << value;
    }
}

// A run that touches no device reads the machine without its lists: help and version work on a
// machine whose controllers are broken, while the machine's user and system still count (the
// root check, the hypervisor edition's help); a command that needs the devices reports the
// broken machine.
TEST(StartupTest, ARunWithoutDevicesReadsTheMachineWithoutItsLists)
{
    TestSupport::TempDirectory folder("stovane-startup");
    // A number stands where the model's text belongs. The fragment has no outer braces, so a case
    // can add a system or user entry beside it; reading the list fails at $.controllers[0].model,
    // the path the last case expects.
    const std::string broken = R"("controllers": [{"model": 1}])";
    const struct {
        const char* name;
        std::string machine;
        std::vector<std::string> arguments;
        int status;
        const char* shown;
    } cases[] = {
        {"help option", "{" + broken + "}", {"-h"}, 0, "CLI Syntax\n"},
        {"version", "{" + broken + "}", {"version"}, 0, "ZAM CLI Version: 9.40.12.0\n"},
        {"help topic", "{" + broken + R"(, "system": {"hypervisorEdition": true}})", {"help", "show"}, 0,
         "<target> show [config] [detail] | [ssdinfo] [detail|summary] \n"},
        {"another user", "{" + broken + R"(, "user": {"name": "operator", "uid": 1000}})", {"-h"}, 1,
         "Error: You need to have administrator rights to continue."},
        {"a command on devices", "{" + broken + "}", {"ctrl all show"}, 1, "$.controllers[0].model: "},
    };
    // Every case overwrites the same file, and the temporary stream closes it before the program
    // starts.
    for (const auto& c : cases) {
        const std::string file = folder.file("machine.json");
        std::ofstream(file) << c.machine;
        const auto result = run(Launch{c.arguments, {"REVEVAD_SIMULATION=" + file}});
        EXPECT_TRUE(contains(result.output, c.shown)) << c.name << ": " << result.output;
        EXPECT_EQ(result.status, c.status) << c.name;
    }
}

} // namespace
