#include <gtest/gtest.h>

#include <functional>

#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/StorageModNames.h"
#include "operations/planner/PlannerRules.h"
#include "operations/planner/VirtualLogicalDrive.h"
#include "tests/stovane/operations/DriveTree.h"

// One planned logical drive: change detection, offset alignment and the drive's own checks.
namespace {

using Operations::VirtualLogicalDrive;

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Planner = Operations::Planner;
using ReadsTest::DriveBits;

struct AlignmentSupport {
    explicit AlignmentSupport(bool on) { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = on; }
    ~AlignmentSupport() { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false; }
};

// A RAID 5 drive on drives 0 to 3 at blocks 1000 to 1999, planned as configured.
VirtualLogicalDrive raid5Drive()
{
    VirtualLogicalDrive drive;
    drive.m_raid = drive.m_configuredRaid = DriveNames::ATTR_VALUE_RAID_5;
    drive.m_dataOffset = drive.m_configuredDataOffset = 1000;
    drive.m_blocksPerDrive = drive.m_configuredBlocksPerDrive = 1000;
    drive.m_stripeSize = drive.m_configuredStripeSize = 64;
    drive.m_dataDriveMap = PhysicalDriveMap(DriveBits(16, {0, 1, 2, 3}));
    drive.m_configuredDataDriveMap = drive.m_dataDriveMap;
    return drive;
}

TEST(VirtualLogicalDrive, WithoutDeviceEverythingIsEmpty)
{
    const VirtualLogicalDrive drive;
    EXPECT_FALSE(drive.m_device);
    EXPECT_EQ(drive.m_dataDriveMap.bytes().size(), 16U);
    EXPECT_EQ(Planner::driveCount(drive.m_dataDriveMap), 0);
    EXPECT_FALSE(drive.isModified());
}

TEST(VirtualLogicalDrive, AnyPlannedValueThatDiffersMakesTheDriveModified)
{
    using Change = std::function<void(VirtualLogicalDrive&)>;
    const struct {
        const char* what;
        Change change;
    } cases[] = {
        {"parity groups", [](VirtualLogicalDrive& d) { d.m_parityGroupCount = 2; }},
        {"block size", [](VirtualLogicalDrive& d) { d.m_blockSize = 4096; }},
        {"blocks per drive", [](VirtualLogicalDrive& d) { d.m_blocksPerDrive += 1; }},
        {"data offset", [](VirtualLogicalDrive& d) { d.m_dataOffset += 1; }},
        {"fault tolerance", [](VirtualLogicalDrive& d) { d.m_drivesForFaultTolerance = 2; }},
        {"strip size", [](VirtualLogicalDrive& d) { d.m_stripeSize = 128; }},
        {"size", [](VirtualLogicalDrive& d) { d.m_useableBlocks = 9; }},
        {"raid", [](VirtualLogicalDrive& d) { d.m_raid = DriveNames::ATTR_VALUE_RAID_6; }},
        {"data drives", [](VirtualLogicalDrive& d) { d.m_dataDriveMap.setDrive(7); }},
        {"parity distribution", [](VirtualLogicalDrive& d) { d.m_parityDistribution = "x"; }},
        {"parity shift", [](VirtualLogicalDrive& d) { d.m_parityShift = "x"; }},
        {"io bypass", [](VirtualLogicalDrive& d) { d.m_ioBypass = true; }},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        VirtualLogicalDrive drive = raid5Drive();
        VirtualLogicalDrive copy = drive;
        item.change(copy);
        EXPECT_TRUE(copy.isModified());
        EXPECT_FALSE(drive.isModified()) << "changing a copy leaves the original";
    }
    VirtualLogicalDrive drive = raid5Drive();
    drive.m_physicalDriveCount = 9;
    drive.m_isNew = true;
    drive.m_sectorsPerTrack = 32;
    EXPECT_FALSE(drive.isModified()) << "count, new mark and geometry take no part";
}

TEST(VirtualLogicalDrive, AlignmentCountsOnlyWhileAlignmentSupportIsOn)
{
    VirtualLogicalDrive drive = raid5Drive();
    drive.m_alignmentSize = 4096;
    {
        const AlignmentSupport on(true);
        EXPECT_TRUE(drive.isModified());
    }
    EXPECT_FALSE(drive.isModified());
}

TEST(VirtualLogicalDrive, AlignOffsetUsesTheLargerAlignmentAndRecordsARequestedOne)
{
    const struct {
        std::uint64_t offset;
        std::uint32_t configured;
        std::uint32_t requested;
        std::uint64_t expectedOffset;
        std::uint32_t expectedAlignment;
    } cases[] = {
        {4097, 1048576, 4096, 6144, 1048576},
        {4097, 1048576, 2097152, 8192, 2097152},
        {8192, 1048576, 4096, 8192, 1048576},
        {4097, 0, 256, 4097, 0},             // below one block: the offset stays, nothing planned
        {4097, 0, 48 * 1048576, 4097, 0},    // 98304 blocks: no 16-bit unit, never its low bits
        {4097, 48 * 1048576, 4096, 4097, 48 * 1048576},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.requested);
        VirtualLogicalDrive drive;
        drive.m_configuredAlignmentSize = drive.m_alignmentSize = item.configured;
        std::uint64_t offset = item.offset;
        drive.alignOffset(offset, item.requested);
        EXPECT_EQ(offset, item.expectedOffset);
        EXPECT_EQ(drive.m_alignmentSize, item.expectedAlignment);
    }
}

TEST(VirtualLogicalDrive, AnOffsetIncreaseIsRefusedOnlyOverlappingOntoMoreDataDrives)
{
    const struct {
        const char* what;
        std::uint64_t plannedOffset;
        std::vector<std::uint32_t> configuredDrives;
        std::vector<std::uint32_t> plannedDrives;
        bool overlaps;
        bool valid;
    } cases[] = {
        {"overlapping, 4 to 4 drives", 1500, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}, true, true},
        {"overlapping, 4 to 5 data drives", 1500, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}, true, false},
        {"overlapping, 5 to 4 data drives", 1500, {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4}, true, true},
        {"not overlapping, 4 to 5", 5000, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}, false, true},
        {"falling, 4 to 5", 500, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}, true, true},
        {"touching the old end", 2000, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4, 5}, false, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        VirtualLogicalDrive drive = raid5Drive();
        drive.m_configuredDataDriveMap = PhysicalDriveMap(DriveBits(16, item.configuredDrives));
        drive.m_dataDriveMap = PhysicalDriveMap(DriveBits(16, item.plannedDrives));
        drive.m_dataOffset = item.plannedOffset;
        EXPECT_EQ(drive.overlapsConfiguredExtent(), item.overlaps);
        EXPECT_EQ(drive.isValidOffsetIncrease(), item.valid);
        EXPECT_EQ(drive.validate(), item.valid);
    }
}

TEST(VirtualLogicalDrive, ParityGroupsMustSuitTheRaidLevel)
{
    const struct {
        const char* raid;
        std::uint8_t groups;
        std::uint32_t drives;
        bool valid;
    } cases[] = {
        {DriveNames::ATTR_VALUE_RAID_50, 0, 6, false},
        {DriveNames::ATTR_VALUE_RAID_50, 2, 6, true},
        {DriveNames::ATTR_VALUE_RAID_50, 2, 7, false},
        {DriveNames::ATTR_VALUE_RAID_60, 2, 8, true},
        {DriveNames::ATTR_VALUE_RAID_5, 0, 4, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(std::string(item.raid) + " " + std::to_string(item.groups) + " groups on " + std::to_string(item.drives));
        VirtualLogicalDrive drive = raid5Drive();
        std::vector<std::uint32_t> drives;
        for (std::uint32_t n = 0; n < item.drives; ++n)
            drives.push_back(n);
        drive.m_raid = drive.m_configuredRaid = item.raid;
        drive.m_parityGroupCount = drive.m_configuredParityGroupCount = item.groups;
        drive.m_dataDriveMap = drive.m_configuredDataDriveMap = PhysicalDriveMap(DriveBits(16, drives));
        EXPECT_EQ(drive.validate(), item.valid);
    }
}

} // namespace
