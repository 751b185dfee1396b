/*
 * Starts the built program with a ";"-separated command list as arguments and checks the text it
 * prints and its exit status. The OneShotTest cases call run directly and look at cutting,
 * joining, exit codes, exit-on-error mode and paging. The OneShotWriteAfterReadTest cases work on
 * a ChangingMachine made from the demo machine and also read its JSON, so a change must be stored
 * as well as reported. There a later stovane call sees what an earlier one wrote, so the order of
 * calls within a test matters.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "StovaneProcess.h"

namespace {

using E2E::contains;
using E2E::Launch;
using E2E::run;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

// Counts overlapping matches too, since the search resumes one character after the last hit: "aa"
// is found twice in "aaa". An empty part would match size() + 1 times.
std::size_t count(const std::string& text, const std::string& part)
{
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++found;
    }
    return found;
}

TEST(OneShotTest, RunsEveryPieceOfTheListIncludingAroundAnEmptyOne)
{
    const auto result = run(Launch{{"show view;;set view=physical;show view"}});
    // Three blocks for four pieces: the empty one between ";;" prints nothing and adds no error.
    // The set command prints the new value itself, so view=physical comes twice.
    EXPECT_EQ(result.output, "\n   view=logical\n\n\n   view=physical\n\n\n   view=physical\n\n");
    EXPECT_EQ(result.status, 0);
}

TEST(OneShotTest, ArgumentsAreJoinedWithBlanksIntoOneCommand)
{
    // The arguments join to "set view=p; show view", so the cut leaves a blank before show that
    // must not matter, and the short value p is taken as physical.
    const auto result = run(Launch{{"set", "view=p;", "show", "view"}});
    EXPECT_EQ(result.output, "\n   view=physical\n\n\n   view=physical\n\n");
}

// A ";" inside double quotes belongs to its value and does not cut the command: the one
// command looks for the chassis named a;b (which this machine does not have).
TEST(OneShotTest, ASemicolonInsideQuotesDoesNotCut)
{
    const auto result = run(Launch{{"controller", "chassisname=a;b", "modify", "raid=5"}});
    EXPECT_EQ(result.output, "\nError: The controller identified by \"chassisname=a;b\" was not detected.\n\n");
    EXPECT_EQ(result.status, 1);
}

// The exit status is the last code any piece reported; a later success does not clear it.
TEST(OneShotTest, TheExitStatusKeepsAnEarlierError)
{
    const auto result = run(Launch{{"controller slot=1 modify raid;show view"}});
    EXPECT_TRUE(contains(result.output, "Syntax error at \"raid\"")) << result.output;
    EXPECT_TRUE(contains(result.output, "   view=logical"));
    EXPECT_EQ(result.status, 1);
}

TEST(OneShotTest, ExitOnErrorSetInsideTheListStopsAtTheFirstError)
{
    // The mode applies to the rest of the list that sets it: bogus ends the run, and the missing
    // view=logical shows that the third command was not reached.
    const auto result = run(Launch{{"set exitonerror=enable;bogus;show view"}});
    EXPECT_TRUE(contains(result.output, "   exitonerror=enabled"));
    EXPECT_TRUE(contains(result.output,
                         "The \"exitonerror\" feature has been enabled and therefore the\n"
                         "last command-line entry caused the application to exit.\n"))
        << result.output;
    EXPECT_FALSE(contains(result.output, "view=logical"));
    EXPECT_EQ(result.status, 1);
}

// In a one-shot run the start-up option does not switch exit-on-error mode on.
TEST(OneShotTest, TheExitOnErrorOptionDoesNotApplyToAOneShotRun)
{
    const auto result = run(Launch{{"-eoe", "bogus;show view"}});
    EXPECT_FALSE(contains(result.output, "feature has been enabled"));
    EXPECT_TRUE(contains(result.output, "view=logical"));
    EXPECT_EQ(result.status, 1);
}

TEST(OneShotTest, SyntaxErrorsAreReportedAsErrorBlocks)
{
    struct Case {
        const char* command;
        const char* message;
    };
    const Case cases[] = {
        {"controller slot=1 modify drives=", "\nError: Syntax error at \"drives\"\n"},
        {"controller slot=1", "\nError: Invalid command. Type \"help\" for a list of valid commands.\n"},
        {"set", "Syntax error. Use \"help set\" to see supported settings."},
        {"set view=sideways", "Syntax error. Use \"help set\" to see supported settings."},
    };
    for (const Case& item : cases) {
        const auto result = run(Launch{{item.command}});
        EXPECT_TRUE(contains(result.output, item.message)) << item.command << "\n" << result.output;
        EXPECT_EQ(result.status, 1) << item.command;
    }
}

TEST(OneShotTest, ImplicitTargetFormsAreAnsweredBeforeDispatch)
{
    const auto result = run(Launch{{"show target;clear target;show eoe;set target"}});
    // Exactly one of the four commands may give this answer; a second one falling back to it fails
    // the test just as none giving it would.
    EXPECT_EQ(count(result.output, "Target not set."), 1u) << result.output;
    EXPECT_TRUE(contains(result.output, "\n   Target Cleared.\n\n"));
    EXPECT_TRUE(contains(result.output, "\n   exitonerror=disabled\n\n"));
}

// "-page" pages the output of every command by the window length that LINES gives.
TEST(OneShotTest, ThePageOptionPagesEachCommandsOutput)
{
    const char* const PAGER_PROMPT = "Press '+', '-', or 'q'";
    // With LINES=3 even the short answer of show view reaches the prompt, which the q on standard
    // input then answers.
    const auto paged = run(Launch{{"-page", "show view"}, {"LINES=3"}}, "q\n");
    EXPECT_TRUE(contains(paged.output, PAGER_PROMPT)) << paged.output;
    EXPECT_TRUE(contains(paged.output, "   view=logical"));
    EXPECT_EQ(paged.status, 0);

    const auto unpaged = run(Launch{{"show view"}, {"LINES=3"}});
    EXPECT_FALSE(contains(unpaged.output, PAGER_PROMPT)) << unpaged.output;
}

// A list that begins with commands that only read still changes the machine with a later
// command: the device library the run starts once carries the configuration operations unless
// every command of the list only reads.
class OneShotWriteAfterReadTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    OneShotWriteAfterReadTest() : ChangingMachine(DEMO_MACHINE, "stovane-one-shot-writes") {}

    // Parses the machine text anew on each call, so it reflects the last run. When no controller
    // has the slot it returns a null value, on which the callers' lookups give null or size 0, so
    // their checks fail instead of crashing.
    nlohmann::json controllerInSlot(int slot) const
    {
        const nlohmann::json machine = nlohmann::json::parse(machineText());
        for (const nlohmann::json& controller : machine["controllers"]) {
            if (controller.value("slot", 0) == slot) {
                return controller;
            }
        }
        return nlohmann::json();
    }
};

TEST_F(OneShotWriteAfterReadTest, AWriteAfterAShowOrVersionChangesTheController)
{
    for (const char* first : {"ctrl slot=4 show", "version", "ctrl all show status"}) {
        const std::string commands = std::string(first) + ";ctrl slot=4 modify rebuildpriority=high";
        const E2E::RunResult result = stovane(commands);
        EXPECT_FALSE(contains(result.output, "Error:")) << commands << "\n" << result.output;
        EXPECT_EQ(result.status, 0) << commands;
        EXPECT_EQ(controllerInSlot(4)["tuning"]["rebuildPriority"], "high") << commands;
        EXPECT_TRUE(contains(stovane("ctrl slot=4 show").output, "   Rebuild Priority: High\n")) << commands;
        // Back to low before the next round, or its check for high could pass on the value this
        // round stored.
        EXPECT_EQ(stovane("ctrl slot=4 modify rebuildpriority=low").status, 0);
    }
}

TEST_F(OneShotWriteAfterReadTest, ADeleteAfterShowConfigDeletesTheLogicalDrive)
{
    const E2E::RunResult result = stovane("ctrl all show config;ctrl slot=2 ld 2 delete forced");
    // Drive 2 must still be listed here because the show runs before the delete; the separate run
    // below checks that it is gone.
    EXPECT_TRUE(contains(result.output, "logicaldrive 2 (130.4 GB, RAID 1+0, OK)")) << result.output;
    EXPECT_FALSE(contains(result.output, "Error:")) << result.output;
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(controllerInSlot(2)["arrays"][0]["logicalDrives"].size(), 1u);
    const std::string shown = stovane("ctrl slot=2 show config").output;
    EXPECT_TRUE(contains(shown, "logicaldrive 1 (93.1 GB, RAID 1+0, OK)")) << shown;
    EXPECT_FALSE(contains(shown, "logicaldrive 2 (")) << shown;
}

} // namespace
