#include <gtest/gtest.h>

#include <string>

#include "ChangingMachine.h"

// In a ";"-separated run, once a command has failed the later commands only resolve their
// targets: none of them changes the machine or shows a device, and the run exits with the code
// of the failed command.
namespace {

using E2E::contains;
using E2E::RunResult;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

class OneShotErrorGateTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    OneShotErrorGateTest() : ChangingMachine(DEMO_MACHINE, "stovane-error-gate") {}
};

struct GateCase {
    const char* commands;
    const char* output;  // what the failed first command prints
};

TEST_F(OneShotErrorGateTest, NoCommandAfterAFailedOneChangesTheMachine)
{
    const GateCase cases[] = {
        {"ctrl slot=2 ld 2 delete forcd;ctrl slot=2 ld 2 delete forced", "\nError: Syntax error at \"forcd\"\n\n"},
        {"ctrl slot=9 show;ctrl slot=2 ld 2 delete forced",
         "\nError: The controller identified by \"slot=9\" was not detected.\n\n"},
        {"ctrl slot=2 ld 2 delete;ctrl slot=2 ld 2 delete forced",
         "\n"
         "Error: The command was not executed. Under this environment you must use the\n"
         "       \"forced\" flag to complete the operation.\n"
         "\n"},
        {"ctrl slot=4 ld 9 show;ctrl slot=4 array B delete forced;ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 "
         "raid=1",
         "\nError: The specified device does not have a logicaldrive identified by \"9\"\n\n"},
        {"bogus;;ctrl slot=2 delete forced;ctrl slot=4 modify rebuildpriority=low",
         "\nError: Invalid command. Type \"help\" for a list of valid commands.\n\n"},
    };
    for (const GateCase& c : cases) {
        const std::string before = machineText();
        const RunResult result = stovane(c.commands);
        EXPECT_EQ(result.output, c.output) << c.commands;
        EXPECT_EQ(result.status, 1) << c.commands;
        EXPECT_EQ(machineText(), before) << c.commands;
    }
}

// The gate holds back only what needs a target: the view setting and help still answer.
TEST_F(OneShotErrorGateTest, CommandsWithoutATargetStillAnswerAfterAFailure)
{
    const RunResult result = stovane("ctrl slot=9 show;ctrl slot=4 show;show view");
    EXPECT_FALSE(contains(result.output, "Vantis Mundal in Slot 4")) << result.output;
    EXPECT_TRUE(contains(result.output, "   view=logical")) << result.output;
    EXPECT_EQ(result.status, 1);
}

// Without an earlier failure every command of the list runs.
TEST_F(OneShotErrorGateTest, EveryCommandRunsWhenNoneFails)
{
    const RunResult result = stovane("ctrl slot=2 ld 2 delete forced;ctrl slot=2 show config");
    EXPECT_TRUE(contains(result.output, "logicaldrive 1 (93.1 GB, RAID 1+0, OK)")) << result.output;
    EXPECT_FALSE(contains(result.output, "logicaldrive 2 (")) << result.output;
    EXPECT_EQ(result.status, 0);
}

} // namespace
