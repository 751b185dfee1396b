/*
 * Changes the strip size and RAID level of logical drives in slot 4 and compares output, status,
 * listings and the stored array with expected files. The commands of a test work on the one
 * machine of its fixture, so a later command meets what an earlier one left. Accepted changes are
 * checked on a single array cut out of the machine file, refusals on its whole text. Between two
 * successive changes to an array the test calls finishTransformations().
 */
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// Migrating a logical drive with the modify command, run by the built program on a copy of
// the demo machine: the choices it lists, the refusals that change nothing, and what the
// next process shows and the machine file keeps after each change.
namespace {

using E2E::RunResult;
using E2E::contentOf;
using nlohmann::json;

const std::string MIGRATE_DATA = std::string(STOVANE_TEST_DATA) + "/transform/migrate/";
// This machine comes from STOVANE_MACHINES and not from the test data, so an edit to demo.json can
// upset the expected files here.
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";


// Shared by the raid=6 and raid=50 refusals. The leading line break makes the blank line after the
// error line.
const std::string RAID_OPTIONS = "\nAvailable options are:\n   0\n   5 (current value) (default value)\n\n";

// The named array of the controller in slot 4 as the machine file holds it, without the
// moments its transformations were asked for.
json arrayOfSlotFour(const std::string& machineText, const std::string& name)
{
    const json machine = E2E::withoutStartTimes(machineText);
    for (const json& controller : machine["controllers"]) {
        // A controller without a slot entry reads as -1 and is passed over instead of throwing.
        if (controller.value("slot", -1) != 4) {
            continue;
        }
        for (const json& array : controller["arrays"]) {
            if (array.value("name", "") == name) {
                return array;
            }
        }
    }
    // ADD_FAILURE records the failure and lets the function go on to return a value; the fatal
    // FAIL() cannot be used in a function that returns one. The null JSON then differs from any
    // expected array as well.
    ADD_FAILURE() << "no array " << name << " in slot 4";
    return json();
}

class TransformMigrateTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    TransformMigrateTest() : ChangingMachine(DEMO_MACHINE, "stovane-migrate") {}

    // Calls machineText() anew each time, so it gives the array as the latest command left it.
    json arrayA() const { return arrayOfSlotFour(machineText(), "A"); }
};

TEST_F(TransformMigrateTest, QueriesListTheChoicesAndChangeNothing)
{
    const std::string original = machineText();
    // The answers are joined in the order of the queries, so queries.txt has to hold them in that
    // order: raid, stripsize, numberparitygroups.
    std::string answers;
    for (const char* query : {"ctrl slot=4 ld 1 modify raid=?", "ctrl slot=4 ld 1 modify stripsize=?",
                              "ctrl slot=4 ld 1 modify numberparitygroups=?"}) {
        const RunResult result = stovane(query);
        EXPECT_EQ(result.status, 0) << query;
        answers += result.output;
    }
    EXPECT_EQ(answers, contentOf(MIGRATE_DATA + "queries.txt"));
    EXPECT_EQ(machineText(), original);
}

TEST_F(TransformMigrateTest, ChoicesTheLogicalDriveCannotTakeAreRefused)
{
    const std::string original = machineText();
    // The output is a std::string because two rows append RAID_OPTIONS. With raid=50 and
    // numberparitygroups=2 together the error names the RAID level; the group count is named only
    // when it stands alone.
    const struct {
        const char* command;
        std::string output;
    } refusals[] = {
        {"ctrl slot=4 ld 1 modify stripsize=1024",
         "\nError: \"stripsize=1024\" is not a valid option for logicaldrive 1\n\nAvailable options are:\n   8\n   16\n"
         "   32\n   64\n   128\n   256 (current value) (default value)\n   512\n\n"},
        {"ctrl slot=4 ld 1 modify raid=6", "\nError: \"raid=6\" is not a valid option for logicaldrive 1\n" + RAID_OPTIONS},
        {"ctrl slot=4 ld 1 modify raid=50 numberparitygroups=2",
         "\nError: \"raid=50\" is not a valid option for logicaldrive 1\n" + RAID_OPTIONS},
        {"ctrl slot=4 ld 1 modify numberparitygroups=2",
         "\nError: \"numberparitygroups=2\" is not a valid option for logicaldrive 1\n\n   There are no options currently available.\n\n"},
        {"ctrl slot=4 ld 2 modify raid=5",
         "\nError: \"raid=5\" is not a valid option for logicaldrive 2\n\nAvailable options are:\n   0 (current value) (default value)\n\n"},
    };
    for (const auto& refusal : refusals) {
        const RunResult result = stovane(refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, 1) << refusal.command;
        EXPECT_EQ(machineText(), original) << refusal.command;
    }
}

TEST_F(TransformMigrateTest, StripSizeThenRaidLevelReachTheNextProcessAndTheMachineFile)
{
    const RunResult strip = stovane("ctrl slot=4 ld 1 modify stripsize=64");
    EXPECT_EQ(strip.output, "");
    EXPECT_EQ(strip.status, 0);
    // Shown by a separate run, so the new strip size must have outlived the process that set it.
    EXPECT_EQ(stovane("ctrl slot=4 ld 1 show").output, contentOf(MIGRATE_DATA + "ld1-strip64.txt"));
    EXPECT_EQ(arrayA(), json::parse(contentOf(MIGRATE_DATA + "array-a-strip64.json")));

    // The controller takes the next change once it has carried this one out.
    finishTransformations();
    // Level 0 is the other choice in RAID_OPTIONS beside the current 5. This starts from the array
    // with the 64 strip size, so the expected files hold the result of both commands in order.
    const RunResult raid = stovane("ctrl slot=4 ld 1 modify raid=0");
    EXPECT_EQ(raid.output, "");
    EXPECT_EQ(raid.status, 0);
    const RunResult shown = stovane("ctrl slot=4 show config");
    EXPECT_EQ(shown.output, contentOf(MIGRATE_DATA + "config-raid0.txt"));
    EXPECT_EQ(shown.status, 0);
    EXPECT_EQ(arrayA(), json::parse(contentOf(MIGRATE_DATA + "array-a-raid0.json")));
}

// The demo machine with a third array in slot 4: RAID 5 over six 300 GB drives.
class SixDriveMigrateTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    SixDriveMigrateTest() : ChangingMachine(MIGRATE_DATA + "six-drive-array.json", "stovane-migrate-six") {}
};

TEST_F(SixDriveMigrateTest, Raid5BecomesRaid10OnTheSameSixDrives)
{
    const std::string original = machineText();
    // The refusal comes first and must leave the file untouched, so the migration below still
    // starts from the original array.
    const RunResult groups = stovane("ctrl slot=4 ld 3 modify numberparitygroups=2");
    EXPECT_EQ(groups.output,
              "\nError: \"numberparitygroups=2\" is not a valid option for logicaldrive 3\n\n   There are no options currently available.\n\n")
        << "the controller offers no RAID 50";
    EXPECT_EQ(groups.status, 1);
    EXPECT_EQ(machineText(), original);

    // Both settings go in one command, so no finishTransformations() is needed between them. Six
    // 300 GB drives give RAID 5 nominally 5 x 300 = 1500 GB for data but RAID 1+0 only 3 x 300 =
    // 900 GB, so the logical drive in the machine file has to fit the smaller figure.
    const RunResult raid = stovane("ctrl slot=4 ld 3 modify raid=1+0 stripsize=64");
    EXPECT_EQ(raid.output, "");
    EXPECT_EQ(raid.status, 0);
    EXPECT_EQ(stovane("ctrl slot=4 ld 3 show").output, contentOf(MIGRATE_DATA + "ld3-raid10.txt"));
    EXPECT_EQ(arrayOfSlotFour(machineText(), "C"), json::parse(contentOf(MIGRATE_DATA + "array-c-raid10.json")));
}

}  // namespace
