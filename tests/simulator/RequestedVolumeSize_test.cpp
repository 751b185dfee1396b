// The size a configuration record asks the emulated controller for.
#include <gtest/gtest.h>

#include "simulator/devices/controllers/RequestedVolumeSize.h"

namespace {

struct SizeCase {
    const char* name;
    std::uint16_t cylinders;
    std::uint32_t blocksOnVolume;
    std::uint64_t bigBlocks;
    std::uint64_t expected;
};

TEST(RequestedVolumeSize, ComesFromTheFieldTheRecordFills)
{
    // With 255 heads and 32 sectors a cylinder holds 8160 blocks. 2000000 / 8160 gives 245 whole
    // cylinders, the number in that row, so the exact block count is expected. 2089060 / 8160
    // gives 256; with 300 cylinders the two disagree, and the geometry decides: 300 * 8160 =
    // 2448000.
    const SizeCase cases[] = {
        {"a large drive keeps its size in the 64-bit field", 0xFFFF, 0xFFFFFFFF, 4294967296ULL, 4294967296ULL},
        {"a read record names its blocks", 245, 2000000, 0, 2000000},
        {"a new record names only its geometry", 256, 0, 0, 256ULL * 255 * 32},
        {"a read record with a part cylinder keeps it", 256, 256 * 8160 + 100, 0, 256 * 8160 + 100},
        {"a record whose geometry grew takes the geometry", 300, 256 * 8160 + 100, 0, 300ULL * 8160},
        {"a record whose geometry shrank takes the geometry", 200, 256 * 8160 + 100, 0, 200ULL * 8160},
    };
    for (const SizeCase& c : cases) {
        // Value-initialised, so the fields no row sets are zero and cannot sway the result.
        LOGICAL_DRIVE_CONFIG record{};
        record.logicalDriveParamTable.wMaxCylinders = c.cylinders;
        record.logicalDriveParamTable.bMaxHeads = 255;
        record.logicalDriveParamTable.bSectorsPerTrack = 32;
        record.dwBlocksOnVolume = c.blocksOnVolume;
        record.qwBigBlocksInLogicalDrive = c.bigBlocks;
        EXPECT_EQ(Simulator::requestedBlocks(record), c.expected) << c.name;
    }
}

} // namespace
