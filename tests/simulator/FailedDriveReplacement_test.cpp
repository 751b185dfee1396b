/*
 * Checks which lists of drive locations heal an array and what a heal changes in the description.
 * Each test starts from a fresh controller(), because the heal functions edit the description they
 * are given. The table test asks the predicate and then the healing function about the same list
 * and expects one answer from both; the two later tests reach the array through a logical drive's
 * number instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "simulator/devices/controllers/FailedDriveReplacement.h"

// Which drive sets heal an array, and what a heal leaves in the controller's description.
namespace {

using namespace Simulator;

using Locations = std::vector<std::string>;

// Drives 1:1 to 1:6; array A holds 1:1 and 1:2 (failed) with two logical drives, array B
// holds 1:3 and spare 1:4; 1:5 is unassigned and healthy, 1:6 unassigned and failed.
ControllerDescription controller()
{
    ControllerDescription described;
    for (unsigned bay = 1; bay <= 6; ++bay) {
        PhysicalDriveDescription drive;
        drive.box = 1;
        drive.bay = bay;
        drive.status = bay == 2 || bay == 6 ? "failed" : "ok";
        described.drives.push_back(drive);
    }
    ArrayDescription a;
    a.name = "A";
    a.drives = {"1:1", "1:2"};
    LogicalDriveDescription first;
    first.status = "interim recovery";
    LogicalDriveDescription second;
    second.number = 1;
    second.status = "ok";
    a.logicalDrives = {first, second};
    ArrayDescription b;
    b.name = "B";
    b.drives = {"1:3"};
    b.spares = {"1:4"};
    described.arrays = {a, b};
    return described;
}

TEST(FailedDriveReplacement, OnlyAHealthyFreeDriveInEachFailedPlaceHeals)
{
    const struct {
        const char* name;
        Locations drives;
        bool heals;
    } cases[] = {
        {"the failed drive replaced", {"1:1", "1:5"}, true},
        {"in another order", {"1:5", "1:1"}, true},
        {"the same drives", {"1:1", "1:2"}, false},
        {"a healthy drive replaced", {"1:5", "1:2"}, false},
        {"a failed replacement", {"1:1", "1:6"}, false},
        {"a drive of another array", {"1:1", "1:3"}, false},
        {"a spare", {"1:1", "1:4"}, false},
        {"an unknown drive", {"1:1", "1:9"}, false},
        {"one drive more", {"1:1", "1:5", "1:2"}, false},
        {"one drive fewer", {"1:1"}, false},
        {"a drive twice", {"1:5", "1:5"}, false},
    };
    for (const auto& c : cases) {
        ControllerDescription described = controller();
        // The predicate has to be asked first: a successful heal puts the new drives into the
        // array, and the list would then be judged against a changed array.
        EXPECT_EQ(replacesFailedDrives(described, described.arrays[0], c.drives), c.heals) << c.name;
        const ControllerDescription before = described;
        EXPECT_EQ(replaceFailedDrives(described, described.arrays[0], c.drives), c.heals) << c.name;
        if (!c.heals) {
            EXPECT_EQ(described.arrays[0].drives, before.arrays[0].drives) << c.name;
            EXPECT_EQ(described.arrays[0].logicalDrives[0].status, "interim recovery") << c.name;
        }
    }
}

TEST(FailedDriveReplacement, TheNewDriveTakesTheFailedPlaceAndTheLogicalDrivesWaitForTheirRebuild)
{
    ControllerDescription described = controller();
    // Logical drive 1 is itself "ok" but shares array A with the one in recovery, so its number is
    // enough to heal both. The list names 1:5 first, yet 1:5 ends up second, in the place 1:2 had.
    ASSERT_TRUE(healArrayHolding(described, 1, {"1:5", "1:1"}));
    EXPECT_EQ(described.arrays[0].drives, (Locations{"1:1", "1:5"}));
    EXPECT_EQ(described.arrays[0].logicalDrives[0].status, "ready for recovery");
    EXPECT_EQ(described.arrays[0].logicalDrives[1].status, "ok");
    EXPECT_EQ(described.arrays[1].drives, (Locations{"1:3"}));
    // Index 1 is bay 2, since controller() adds the bays from 1 upwards.
    EXPECT_EQ(described.drives[1].status, "failed") << "the failed drive stays failed, now unassigned";
}

TEST(FailedDriveReplacement, ALogicalDriveNoArrayHoldsHealsNothing)
{
    ControllerDescription described = controller();
    // This drive list would heal array A, so the refusal can come from the number 7 alone.
    EXPECT_FALSE(healArrayHolding(described, 7, {"1:1", "1:5"}));
    EXPECT_EQ(described.arrays[0].drives, (Locations{"1:1", "1:2"}));
}

}  // namespace
