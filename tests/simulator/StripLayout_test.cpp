#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "simulator/machine/MachineConsistency.h"

// The blocks a logical drive takes on each drive of its array: whole strips, as the program's
// layout planner lays it out, so that the logical drive after it starts where the planner put it.
namespace {

using Simulator::LogicalDriveDescription;

struct Case {
    const char* name;
    const char* raid;
    unsigned parityGroups;
    unsigned stripeKiB;
    std::uint64_t sizeBytes;
    unsigned drives;
    std::uint64_t perDrive;
};

constexpr std::uint64_t BLOCK = 512;
constexpr std::uint64_t STRIP = 512;  // blocks of a 256 KiB strip

TEST(StripLayout, ALogicalDriveTakesWholeStripsOfEachDrive)
{
    const Case cases[] = {
        {"rows filled exactly", "0", 0, 256, 4 * STRIP * BLOCK, 2, 2 * STRIP},
        {"a last row part-filled takes a whole strip", "0", 0, 256, 3 * STRIP * BLOCK, 2, 2 * STRIP},
        {"a partial strip after whole rows stands on every drive", "0", 0, 256, (4 * STRIP + 100) * BLOCK, 2,
         2 * STRIP + 100},
        {"a partial strip after a part-filled row rounds up", "0", 0, 256, (3 * STRIP + 100) * BLOCK, 2, 2 * STRIP},
        {"a part of a block counts as a block", "0", 0, 256, 4 * STRIP * BLOCK + 1, 2, 2 * STRIP + 1},
        {"one data drive keeps every block", "1", 0, 256, (5 * STRIP + 7) * BLOCK, 2, 5 * STRIP + 7},
        {"the logical drive's own strip counts", "5", 0, 64, 100000000000ULL, 3, 762939ULL * 128 + 116},
        {"RAID 5 over three drives", "5", 0, 256, 100000000000ULL, 3, 190735ULL * STRIP},
        {"RAID 50 stripes over the data drives of every group", "50", 2, 256, 1300000000000ULL, 6, 1239777ULL * STRIP},
        {"RAID 1+0 over four drives", "1+0", 0, 256, (3 * STRIP) * BLOCK, 4, 2 * STRIP},
    };
    for (const Case& c : cases) {
        LogicalDriveDescription drive;
        drive.raid = c.raid;
        drive.roles.parityGroups = c.parityGroups;
        drive.stripeKiB = c.stripeKiB;
        drive.sizeBytes = c.sizeBytes;
        EXPECT_EQ(Simulator::blocksPerDrive(drive, c.drives), c.perDrive) << c.name;
    }
}

} // namespace
