#include "ShrinkTree.h"
#include "operations/transform/ShrinkRules.h"

#include <gtest/gtest.h>

// How many drives may leave an array, by the RAID levels of its logical drives, and whether
// its spares still cover the drives that stay.
namespace {

using namespace ShrinkTest;

struct Level {
    const char* raid;
    const char* parityGroups;
};

struct CountCase {
    const char* name;
    std::uint16_t dataDrives;
    std::vector<Level> levels;
    bool removeParityGroups;
    std::uint16_t minimum;
    std::uint16_t increment;
    std::uint16_t largest;
    std::vector<std::uint16_t> allowed;
    std::vector<std::uint16_t> refused;
};

void PrintTo(const CountCase& c, std::ostream* out) { *out << c.name; }

class DriveCount : public ::testing::TestWithParam<CountCase> {};

TEST_P(DriveCount, FollowsTheLevelsOfTheLogicalDrives)
{
    const CountCase& c = GetParam();
    Tree tree(c.dataDrives);
    std::uint16_t number = 0;
    for (const Level& level : c.levels) {
        tree.addLogicalDrive(number, level.raid, 100, 50, number * 100U, level.parityGroups);
        ++number;
    }
    const Operations::Shrink::Devices drives = Operations::Shrink::logicalDrivesOf(tree.array);
    const Operations::Shrink::DriveCountRule rule = Operations::Shrink::arrayDriveCountRule(drives, c.dataDrives, c.removeParityGroups);
    EXPECT_EQ(rule.minimumRemaining, c.minimum);
    EXPECT_EQ(rule.increment, c.increment);
    EXPECT_EQ(Operations::Shrink::largestRemovable(rule, c.dataDrives), c.largest);
    for (std::uint16_t removed : c.allowed)
        EXPECT_TRUE(Operations::Shrink::allowsRemoval(rule, c.dataDrives, removed)) << removed << " drives leave";
    for (std::uint16_t removed : c.refused)
        EXPECT_FALSE(Operations::Shrink::allowsRemoval(rule, c.dataDrives, removed)) << removed << " drives leave";
}

constexpr std::uint16_t NEVER = Operations::Shrink::NEVER_SHRINKS;

const CountCase COUNT_CASES[] = {
    {"Raid5OnFour", 4, {{DriveNames::ATTR_VALUE_RAID_5, nullptr}}, false, 3, 1, 1, {0, 1}, {2, 3}},
    {"Raid10OnSix", 6, {{DriveNames::ATTR_VALUE_RAID_10, nullptr}}, false, 2, 2, 4, {2, 4}, {1, 3, 5, 6}},
    {"Raid0OnTwo", 2, {{DriveNames::ATTR_VALUE_RAID_0, nullptr}}, false, 1, 1, 1, {1}, {2}},
    {"Raid1OnTwo", 2, {{DriveNames::ATTR_VALUE_RAID_1, nullptr}}, false, 2, 2, 0, {0}, {1, 2}},
    {"Raid6OnFive", 5, {{DriveNames::ATTR_VALUE_RAID_6, nullptr}}, false, 4, 1, 1, {1}, {2}},
    {"Raid1AdmOnNine", 9, {{DriveNames::ATTR_VALUE_RAID_1ADM, nullptr}}, false, 3, 3, 6, {3, 6}, {1, 2, 4, 9}},
    {"Raid10AdmOnSix", 6, {{DriveNames::ATTR_VALUE_RAID_10ADM, nullptr}}, false, 3, 3, 3, {3}, {1, 6}},
    {"Raid50TwoGroupsOnEight", 8, {{DriveNames::ATTR_VALUE_RAID_50, "2"}}, false, 6, 2, 2, {2}, {1, 4}},
    {"Raid50WholeGroupsOnEight", 8, {{DriveNames::ATTR_VALUE_RAID_50, "2"}}, true, 8, 4, 0, {0}, {2, 4}},
    {"Raid60TwoGroupsOnTen", 10, {{DriveNames::ATTR_VALUE_RAID_60, "2"}}, false, 8, 2, 2, {2}, {1, 4}},
    {"Raid50WholeGroupsOfTwelve", 12, {{DriveNames::ATTR_VALUE_RAID_50, "3"}}, true, 8, 4, 4, {4}, {3, 8}},
    {"Raid5AndRaid10OnSix", 6, {{DriveNames::ATTR_VALUE_RAID_5, nullptr}, {DriveNames::ATTR_VALUE_RAID_10, nullptr}}, false, 3, 2, 2,
     {2}, {1, 3, 4}},
    {"Raid1E", 6, {{DriveNames::ATTR_VALUE_RAID_1E, nullptr}}, false, NEVER, 1, 0, {}, {0, 1, 2}},
    {"Raid4", 6, {{DriveNames::ATTR_VALUE_RAID_4, nullptr}}, false, NEVER, 1, 0, {}, {0, 1}},
    {"UnknownLevel", 6, {{"ATTR_VALUE_RAID_UNHEARD_OF", nullptr}}, false, NEVER, 1, 0, {}, {0, 1}},
    // Without a usable parity-group count the level is not divided by 0: it cannot shrink.
    {"Raid50WithoutGroupCount", 8, {{DriveNames::ATTR_VALUE_RAID_50, nullptr}}, false, NEVER, 1, 0, {}, {0, 1, 2}},
    {"Raid60WithNoGroups", 8, {{DriveNames::ATTR_VALUE_RAID_60, "0"}}, true, NEVER, 1, 0, {}, {0, 1}},
    {"Raid50MoreGroupsThanDrives", 2, {{DriveNames::ATTR_VALUE_RAID_50, "3"}}, true, NEVER, 1, 0, {}, {0, 1}},
    {"NoLogicalDrive", 3, {}, false, 1, 1, 2, {1, 2}, {3}},
};

INSTANTIATE_TEST_SUITE_P(Levels, DriveCount, ::testing::ValuesIn(COUNT_CASES),
                         [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

struct SpareCase {
    const char* name;
    std::uint64_t spareBlocks;
    std::vector<std::uint32_t> removed;
    bool fits;
};

void PrintTo(const SpareCase& c, std::ostream* out) { *out << c.name; }

class SpareFit : public ::testing::TestWithParam<SpareCase> {};

// Drives 0 to 3 of 1000 blocks but drive 1 of 900; one spare (9) of the case's size.
TEST_P(SpareFit, ComparesTheSpareWithTheSmallestDriveThatStays)
{
    const SpareCase& c = GetParam();
    Tree tree(4, {0}, {9});
    publish(*tree.drives[1], PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "900");
    publish(*tree.spareDrives[0], PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, std::to_string(c.spareBlocks).c_str());
    PhysicalDriveMap removal(ReadsTest::DriveBits(16, c.removed));
    EXPECT_EQ(Operations::Shrink::sparesFit(*tree.array, tree.tree.controller, removal), c.fits);
}

const SpareCase SPARE_CASES[] = {
    {"EqualToTheSmallest", 900, {}, true},
    {"OneBlockSmaller", 899, {}, false},
    {"TheSmallDriveLeaves", 950, {1}, false},
    {"ALargeDriveLeaves", 950, {2}, true},
};

INSTANTIATE_TEST_SUITE_P(Sizes, SpareFit, ::testing::ValuesIn(SPARE_CASES),
                         [](const ::testing::TestParamInfo<SpareCase>& info) { return std::string(info.param.name); });

TEST(SpareFitRule, DrivesWithoutASizeTakeNoPart)
{
    Tree tree(2, {0}, {9});
    tree.spareDrives[0]->UnpublishAttribute(Common::string(PhysicalNames::ATTR_NAME_TOTAL_BLOCKS));
    PhysicalDriveMap removal(ReadsTest::DriveBits(16, {}));
    EXPECT_TRUE(Operations::Shrink::sparesFit(*tree.array, tree.tree.controller, removal));
    publish(*tree.spareDrives[0], PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "10");
    for (const auto& drive : tree.drives)
        drive->UnpublishAttribute(Common::string(PhysicalNames::ATTR_NAME_TOTAL_BLOCKS));
    EXPECT_TRUE(Operations::Shrink::sparesFit(*tree.array, tree.tree.controller, removal)) << "no sized drive stays";
}

}  // namespace
