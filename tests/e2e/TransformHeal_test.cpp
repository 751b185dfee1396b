/*
 * Runs heal commands end to end and holds their output, exit status and resulting machine file
 * against stored expectations. Successful heals are compared as parsed JSON without start times,
 * refused ones as raw text against a copy taken before the command. Three tests share
 * after-heal.json, so naming the drive, leaving it out and addressing all arrays must lead to the
 * same machine.
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The heal command run by the built program on a copy of a machine whose array A lost a
// drive: what it prints, what the next process shows, and what it leaves in the machine file.
namespace {

using E2E::unsupportedBecause;
using E2E::FORCED_REFUSAL;
using E2E::RunResult;
using E2E::contentOf;
using nlohmann::json;

const std::string HEAL_DATA = std::string(STOVANE_TEST_DATA) + "/transform/heal/";


// Of the unassigned drives only 1:2 can hold array A's logical drives.
const std::string ONLY_DRIVE_1_2 = "\nError: Available options are:\n          physicaldrive 1:2\n\n";

class TransformHealTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    TransformHealTest() : ChangingMachine(HEAL_DATA + "machine.json", "stovane-heal") {}
};

TEST_F(TransformHealTest, TheNamedDriveTakesTheFailedDrivesPlace)
{
    // Pins the listing before the heal, so a wrong starting machine shows up here and not as a
    // faulty heal further down.
    EXPECT_EQ(stovane("ctrl all show config").output, contentOf(HEAL_DATA + "before.txt"));
    const RunResult healed = stovane("ctrl slot=1 array A heal drives=1:2 forced");
    EXPECT_EQ(healed.output, "");
    EXPECT_EQ(healed.status, 0);
    // Comparing parsed JSON ignores key order and spacing. The start times are taken out because
    // they depend on when the test runs.
    EXPECT_EQ(E2E::withoutStartTimes(machineText()), json::parse(contentOf(HEAL_DATA + "after-heal.json")));
    const RunResult shown = stovane("ctrl all show config");
    EXPECT_EQ(shown.output, contentOf(HEAL_DATA + "after-heal.txt"));
    EXPECT_EQ(shown.status, 0);
}

TEST_F(TransformHealTest, WithoutDrivesTheOfferedDefaultIsTaken)
{
    // The expected file is the one for drives=1:2, which shows that the default picked is drive
    // 1:2.
    const RunResult healed = stovane("ctrl slot=1 array A heal forced");
    EXPECT_EQ(healed.output, "");
    EXPECT_EQ(healed.status, 0);
    EXPECT_EQ(E2E::withoutStartTimes(machineText()), json::parse(contentOf(HEAL_DATA + "after-heal.json")));
}

TEST_F(TransformHealTest, AHealedArrayHasNothingToHeal)
{
    // A fatal check, since the rest means nothing if the array was not healed first.
    ASSERT_EQ(stovane("ctrl slot=1 array A heal drives=1:2 forced").status, 0);
    // Copied after the first heal and compared as raw text, so the second command may not even
    // renew a start time.
    const std::string healed = machineText();
    const RunResult again = stovane("ctrl slot=1 array A heal forced");
    EXPECT_EQ(again.output, unsupportedBecause("Array status ok"));
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(machineText(), healed);
}

TEST_F(TransformHealTest, EveryArrayOfTheTargetIsHealed)
{
    const RunResult healed = stovane("ctrl slot=1 array all heal forced");
    EXPECT_EQ(healed.output, "");
    EXPECT_EQ(healed.status, 0);
    EXPECT_EQ(E2E::withoutStartTimes(machineText()), json::parse(contentOf(HEAL_DATA + "after-heal.json")));
}

// While a logical drive of the array is being rebuilt the array is not offered a heal.
class RebuildingArrayTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    RebuildingArrayTest() : ChangingMachine(HEAL_DATA + "rebuilding.json", "stovane-heal-rebuilding") {}
};

TEST_F(RebuildingArrayTest, ARebuildingArrayIsNotHealed)
{
    const std::string original = machineText();
    // The same command succeeds in TransformHealTest, so the refusal comes from the state of the
    // array and not from the wording.
    const RunResult refused = stovane("ctrl slot=1 array A heal drives=1:2 forced");
    EXPECT_EQ(refused.output, unsupportedBecause("Array is transforming"));
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(machineText(), original);
}

// One row of the table below. There is no status field because each row expects status 1.
struct Refusal {
    const char* command;
    std::string output;
};

// A refused heal changes nothing: the machine file stays byte for byte.
TEST_F(TransformHealTest, RefusedHealsLeaveTheMachineFileAsItWas)
{
    const std::string original = machineText();
    // The list 1:2,1:3 is refused whole although 1:2 alone would be taken. Asking with drives=?
    // also counts as an error here, with status 1, and the usage error echoes "ctrl" written out
    // as "controller".
    const Refusal refusals[] = {
        {"ctrl slot=1 array A heal drives=1:2", FORCED_REFUSAL},
        {"ctrl slot=1 array A heal", FORCED_REFUSAL},
        {"ctrl slot=1 array A heal drives=?", ONLY_DRIVE_1_2},
        {"ctrl slot=1 array A heal drives=1:3 forced", ONLY_DRIVE_1_2},
        {"ctrl slot=1 array A heal drives=1:0 forced", ONLY_DRIVE_1_2},
        {"ctrl slot=1 array A heal drives=1:2,1:3 forced", ONLY_DRIVE_1_2},
        {"ctrl slot=1 array A heal drives=1:2,1:2 forced", "\nError: There cannot be duplicate drives specified.\n\n"},
        {"ctrl slot=1 array A heal drives=1:9 forced", "\n"
                                                       "Error: Cannot create array. Cannot add physical drive 1:9\n"
                                                       "\n"},
        {"ctrl slot=1 ld 1 heal drives=1:2 forced", "\nError: The specified target must be an array.\n\n"},
        {"ctrl slot=1 array A heal drives=1:2 raid=5 forced",
         "\nCommand Line Entered: \n   controller slot=1 array A heal drives=1:2 raid=5 forced\n"
             "\nError: \"raid\"  See help for usage.\n\n"},
    };
    for (const Refusal& refusal : refusals) {
        const RunResult result = stovane(refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, 1) << refusal.command;
        // Checked after each command, so the first one that alters the file is named. The rows can
        // share one machine only because none may change it.
        EXPECT_EQ(machineText(), original) << refusal.command;
    }
}

}  // namespace
