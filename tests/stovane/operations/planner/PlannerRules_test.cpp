/*
 * Checks the planner's helper functions for sizes, data drive counts, drive maps and alignment
 * with fixed inputs, needing neither a device tree nor a controller. The expected values pin the
 * edges: zero inputs, maps of unequal length and results too large for 16 bits.
 */
#include <gtest/gtest.h>

#include "interface/StorageModNames.h"
#include "operations/planner/PlannerRules.h"
#include "tests/stovane/operations/DriveTree.h"

// The arithmetic the planner's transformations share.
namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Planner = Operations::Planner;
using ReadsTest::DriveBits;

TEST(BlocksPerDrive, WholeRowsPlusThePartialStripOrOneMoreRow)
{
    // The last entry needs 64-bit arithmetic throughout: 2^40 blocks in strips of 256 make 2^32
    // strips, so even the strip count is too large for 32 bits.
    const struct {
        std::uint64_t size;
        std::uint16_t strip;
        std::uint16_t dataDrives;
        std::uint64_t expected;
    } cases[] = {
        {1000, 128, 3, 384},  // 7 strips, not a multiple of 3: three whole rows
        {800, 128, 3, 288},   // 6 strips: two rows plus the 32 blocks of the partial strip
        {768, 128, 3, 256},   // exactly two rows
        {0, 128, 3, 0},
        {1000, 0, 3, 77},     // no strip size: the previous value stands
        {1000, 128, 0, 77},   // no data drive: the previous value stands
        {(1ULL << 40) + 5, 256, 1, (1ULL << 40) + 5},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.size);
        // 77 is the previous value handed in; no computed result in the table equals it, so it
        // shows when nothing was calculated.
        EXPECT_EQ(Planner::blocksPerDrive(item.size, item.strip, item.dataDrives, 77), item.expected);
    }
}

// RAID 50 loses one drive per parity group, so 6 drives in 2 groups leave 4. An unknown level
// gives 0, for which blocksPerDrive keeps its previous value.
TEST(DataDriveCount, ByRaidLevelAndAZeroWhereTheLevelDoesNotSuit)
{
    EXPECT_EQ(Planner::dataDriveCount(DriveNames::ATTR_VALUE_RAID_5, 4, 0), 3);
    EXPECT_EQ(Planner::dataDriveCount(DriveNames::ATTR_VALUE_RAID_6, 4, 0), 2);
    EXPECT_EQ(Planner::dataDriveCount(DriveNames::ATTR_VALUE_RAID_50, 6, 2), 4);
    EXPECT_EQ(Planner::dataDriveCount("no such level", 4, 0), 0);
}

TEST(PlannerDriveMaps, AddRemoveAndCountOverTheShorterMap)
{
    // Sizes are in bytes: 16 bytes cover drives 0 to 127, so 127 is the last one that fits.
    PhysicalDriveMap target = Planner::emptyDriveMap(16);
    Planner::addDrives(target, DriveBits(32, {0, 9, 127, 200}));
    EXPECT_EQ(Planner::driveCount(target), 3) << "drive 200 lies beyond the 16-byte map";
    // The 2-byte map reaches only to drive 15, and drive 127 beyond it must survive the removal.
    Planner::removeDrives(target, DriveBits(2, {9, 0}));
    EXPECT_EQ(Planner::driveCount(target), 1);
    EXPECT_TRUE(target.isDriveSet(127));
    Planner::replaceDrives(target, DriveBits(16, {3}));
    EXPECT_TRUE(Planner::sameDrives(target, DriveBits(16, {3})));
    EXPECT_FALSE(Planner::sameDrives(target, DriveBits(17, {3}))) << "maps of different sizes differ";
}

// The unit is the byte size divided by 512, so 1 MiB gives 2048 blocks. Sizes under one block or
// above 65535 blocks give 0, and roundUp with 0 changes nothing, so such a size means no
// alignment.
TEST(PlannerAlignment, RoundingUpAndTheSixteenBitUnit)
{
    EXPECT_EQ(Planner::roundUp(4097, 2048), 6144U);
    EXPECT_EQ(Planner::roundUp(4096, 2048), 4096U);
    EXPECT_EQ(Planner::roundUp(4097, 0), 4097U) << "a unit of 0 leaves the offset";
    EXPECT_EQ(Planner::alignmentUnit(1024 * 1024), 2048);
    EXPECT_EQ(Planner::alignmentUnit(511), 0);
    EXPECT_EQ(Planner::alignmentUnit(32 * 1024 * 1024), 0) << "65536 blocks do not fit the unit";
    EXPECT_EQ(Planner::alignmentUnit(48 * 1024 * 1024), 0) << "never a unit cut to its low 16 bits (32768)";
    EXPECT_EQ(Planner::alignmentUnit(65535 * 512), 65535);
}

} // namespace
