#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "support/RefusalTexts.h"

// The move of a logical drive to another array (modify newarray= and drives= on a logical
// drive) and the closing of an array's gaps (modify consolidatespace), run by the built
// program on a copy of a machine whose Slot 4 controller can move logical drives: array B
// holds logical drive 2 on one solid-state drive, array C logical drives 3 and 4 with a gap
// between them, and one SATA drive is unassigned.
namespace {

using E2E::unsupportedBecause;
using E2E::FORCED_REFUSAL;
using E2E::RunResult;
using E2E::contentOf;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/transform/move-gaps/";


class TransformMoveGapsTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    TransformMoveGapsTest() : ChangingMachine(DATA + "machine.json", "stovane-move-gaps") {}
};

struct Step {
    const char* command;
    const char* config;  // what "ctrl slot=4 show config" of the next process prints
    const char* machine; // the machine file after the step
};

// The gaps of array C are closed; logical drive 2 then moves onto array C, and array B, left
// empty, goes; last it moves onto a new array of the unassigned SATA drive.
TEST_F(TransformMoveGapsTest, GapsCloseAndALogicalDriveMovesToAnArrayThenToNewDrives)
{
    const Step steps[] = {
        {"ctrl slot=4 array C modify consolidatespace forced", "after-consolidation.txt", "after-consolidation.json"},
        {"ctrl slot=4 ld 2 modify newarray=c forced", "after-move-to-array.txt", "after-move-to-array.json"},
        {"ctrl slot=4 ld 2 modify drives=2E:1:2 forced", "after-move-to-new-array.txt", "after-move-to-new-array.json"},
    };
    for (const Step& step : steps) {
        const std::string before = machineText();
        const RunResult change = stovane(step.command);
        EXPECT_EQ(change.output, "") << step.command;
        EXPECT_EQ(change.status, 0) << step.command;
        EXPECT_NE(machineText(), before) << step.command;
        EXPECT_EQ(E2E::withoutStartTimes(machineText()), json::parse(contentOf(DATA + step.machine))) << step.command;
        const RunResult shown = stovane("ctrl slot=4 show config");
        EXPECT_EQ(shown.output, contentOf(DATA + step.config)) << step.command;
        EXPECT_EQ(shown.status, 0) << step.command;
        // The controller takes the next change once it has carried this one out.
        finishTransformations();
    }
}

struct Answer {
    const char* command;
    std::string output;
    int status;
};

const std::string NO_TARGET = unsupportedBecause("Valid target array not available");
const std::string ARRAY_NOT_OK = "\n"
                                 "Error: The array status is NOT okay. Cannot perform operation\n"
                                 "\n";
const std::string EITHER = TestSupport::NO_DESTINATION;

// Refusals and listings change nothing: the machine file stays byte for byte.
TEST_F(TransformMoveGapsTest, RefusalsAndListingsLeaveTheMachineFileAsItWas)
{
    const std::string original = machineText();
    const Answer answers[] = {
        // A logical drive of three data drives has neither an array nor drives to go to.
        {"ctrl slot=4 ld 1 modify newarray=B forced", NO_TARGET, 1},
        {"ctrl slot=4 ld 1 modify drives=2E:1:2 forced", NO_TARGET, 1},
        // Array C has gaps, so it is no target until they are closed.
        {"ctrl slot=4 ld 2 modify newarray=C forced", ARRAY_NOT_OK, 1},
        {"ctrl slot=4 ld 2 modify newarray=?", "\nAvailable options are:\n\n", 0},
        {"ctrl slot=4 ld 2 modify newarray=B forced", "\n"
                                                      "Error: The logical drive is already on the specified array.\n"
                                                      "\n", 1},
        {"ctrl slot=4 ld 2 modify newarray=Z forced", "\nError: The specified array does not exist: Z\n\n", 1},
        {"ctrl slot=4 ld 2 modify drives=2E:1:2", FORCED_REFUSAL, 1},
        {"ctrl slot=4 ld 2 modify drives=2E:1:1 forced", "\nError: Invalid drive specified: physicaldrive 2E:1:1\n\n", 1},
        {"ctrl slot=4 ld 2 modify drives=2E:1:2 drivetype=sas forced", "\nError: Invalid drive type specified.\n\n", 1},
        {"ctrl slot=4 ld 2 modify drives=2E:1:2 drivetype=?", "\nAvailable options are:\n   SATA\n\n", 0},
        {"ctrl slot=4 ld 2 modify drives=2E:1:9 forced", "\n"
                                                         "Error: Cannot create array. Cannot add physical drive 2E:1:9\n"
                                                         "\n", 1},
        {"ctrl slot=4 array C modify newarray=B", "\nError: The specified target must be a logicaldrive.\n\n", 1},
        {"ctrl slot=4 ld 2 modify newarray=C drives=2E:1:2", EITHER, 1},
        // Gaps.
        {"ctrl slot=4 array C modify consolidatespace", FORCED_REFUSAL, 1},
        {"ctrl slot=4 array B modify consolidatespace forced", unsupportedBecause("Array has no gaps"), 1},
    };
    for (const Answer& answer : answers) {
        const RunResult result = stovane(answer.command);
        EXPECT_EQ(result.output, answer.output) << answer.command;
        EXPECT_EQ(result.status, answer.status) << answer.command;
        EXPECT_EQ(machineText(), original) << answer.command;
    }
}

// Once array C is closed up it is offered, and the listing names it.
TEST_F(TransformMoveGapsTest, AClosedUpArrayIsOfferedAsTarget)
{
    ASSERT_EQ(stovane("ctrl slot=4 array C modify consolidatespace forced").status, 0);
    const RunResult listing = stovane("ctrl slot=4 ld 2 modify newarray=?");
    EXPECT_EQ(listing.output, "\nAvailable options are:\n   C\n\n");
    EXPECT_EQ(listing.status, 0);
}

} // namespace
