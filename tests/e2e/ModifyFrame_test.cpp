#include <gtest/gtest.h>

#include <string>

#include "ChangingMachine.h"

// The modify command's frame run by the built program on a copy of the demo machine: the
// answers it gives before any setting handler runs, their exit codes, and that a refused
// command leaves the machine file byte for byte.
namespace {

using E2E::RunResult;
using E2E::contentOf;

const std::string FRAME_DATA = std::string(STOVANE_TEST_DATA) + "/modify/frame/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

const std::string EXPECTING = "\nError: Expecting \"<target> modify [param[=value]]\"\n\n";
const std::string INVALID = "\nError: Invalid parameters.\n\n";

class ModifyFrameTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ModifyFrameTest() : ChangingMachine(DEMO_MACHINE, "stovane-modify-frame") {}
};

struct Refusal {
    const char* command;
    std::string output;
};

TEST_F(ModifyFrameTest, RefusedCommandsLeaveTheMachineFileAsItWas)
{
    const std::string original = machineText();
    const Refusal refusals[] = {
        {"ctrl slot=2 modify", EXPECTING},
        {"ctrl slot=2 modify forced", EXPECTING},
        {"ctrl slot=2 ld 1 modify forced", EXPECTING},
        {"ctrl slot=2 modify sectors=32", INVALID},
        {"ctrl slot=2 modify sectors=32 forced", INVALID},
        {"ctrl slot=2 ld 1 modify duration=5", INVALID},
        {"ctrl all modify duration=5 forced", INVALID},
    };
    for (const Refusal& refusal : refusals) {
        const RunResult result = stovane(refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, 1) << refusal.command;
        EXPECT_EQ(machineText(), original) << refusal.command;
    }
}

// One run of several commands: the first refusal is reported and the later commands only
// resolve their targets.
TEST_F(ModifyFrameTest, ARunStopsAnsweringAfterItsFirstRefusal)
{
    const std::string original = machineText();
    const RunResult result =
        stovane("ctrl slot=2 modify forced;ctrl slot=2 modify sectors=32;ctrl slot=2 ld 1 show status");
    EXPECT_EQ(result.output, contentOf(FRAME_DATA + "first-refusal-only.txt"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(machineText(), original);
}

} // namespace
