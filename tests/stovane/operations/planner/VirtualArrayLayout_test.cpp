#include <gtest/gtest.h>

#include <vector>

#include "interface/GlobalCapabilityMask.h"
#include "interface/StorageModNames.h"
#include "operations/planner/PlannerRules.h"
#include "operations/planner/VirtualArray.h"
#include "schema/LogicalDriveGeometry.h"
#include "tests/stovane/operations/DriveTree.h"

// Plans as tables of layouts: which ones the checks accept, and what each transformation
// makes of them.
namespace {

using Operations::VirtualArray;
using Operations::VirtualLogicalDrive;

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Planner = Operations::Planner;
using ReadsTest::DriveBits;

struct AlignmentSupport {
    explicit AlignmentSupport(bool on) { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = on; }
    ~AlignmentSupport() { Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false; }
};

std::vector<std::uint32_t> firstDrives(std::uint32_t count)
{
    std::vector<std::uint32_t> drives;
    for (std::uint32_t n = 0; n < count; ++n)
        drives.push_back(n);
    return drives;
}

struct PlannedDrive {
    std::uint16_t number;
    std::uint64_t offset;
    std::uint64_t blocksPerDrive;
};

// A plan without device of an array of 1000 blocks per drive, 32 of them reserved, on the
// given number of drives, holding the drives as configured (RAID 0, strip 16 blocks).
class Plan : public VirtualArray {
public:
    explicit Plan(std::uint32_t drives = 4, const std::vector<PlannedDrive>& layout = {}, const char* raid = DriveNames::ATTR_VALUE_RAID_0)
        : VirtualArray(Common::shared_ptr<Core::Device>())
    {
        m_totalBlocksPerDrive = m_configuredTotalBlocksPerDrive = 1000;
        m_risBlocksPerDrive = 32;
        m_dataDriveMap = m_configuredDataDriveMap = PhysicalDriveMap(DriveBits(16, firstDrives(drives)));
        for (const PlannedDrive& planned : layout)
            add(planned, raid);
    }

    VirtualLogicalDrive& add(const PlannedDrive& planned, const char* raid)
    {
        VirtualLogicalDrive drive;
        drive.m_driveNumber = planned.number;
        drive.m_heads = VirtualLogicalDrive::HEADS;
        drive.m_raid = drive.m_configuredRaid = raid;
        drive.m_dataOffset = drive.m_configuredDataOffset = planned.offset;
        drive.m_blocksPerDrive = drive.m_configuredBlocksPerDrive = planned.blocksPerDrive;
        drive.m_stripeSize = drive.m_configuredStripeSize = 16;
        const std::uint16_t data = Planner::dataDriveCount(drive.m_raid, Planner::driveCount(m_dataDriveMap), 0);
        drive.m_useableBlocks = drive.m_configuredUseableBlocks = planned.blocksPerDrive * data;
        drive.m_dataDriveMap = drive.m_configuredDataDriveMap = m_dataDriveMap;
        m_logicalDrives.push_back(drive);
        return m_logicalDrives.back();
    }

    VirtualLogicalDrive& drive(std::size_t index)
    {
        auto position = m_logicalDrives.begin();
        std::advance(position, index);
        return *position;
    }

    std::vector<std::uint64_t> offsets() const
    {
        std::vector<std::uint64_t> found;
        for (const VirtualLogicalDrive& drive : m_logicalDrives)
            found.push_back(drive.m_dataOffset);
        return found;
    }
};

TEST(PlannedLayoutFit, EveryDriveEndsWithinTheUsableBlocksAndNoTwoShareABlock)
{
    const struct {
        const char* what;
        std::vector<PlannedDrive> layout;
        bool fits;
    } cases[] = {
        {"no logical drive", {}, true},
        {"ending on the last usable block", {{0, 0, 968}}, true},
        {"one block past the usable space", {{0, 0, 969}}, false},
        {"back to back", {{0, 0, 500}, {1, 500, 468}}, true},
        {"with a gap between", {{0, 0, 100}, {1, 500, 50}}, true},
        {"the first past the end, the last one short", {{0, 0, 1000}, {1, 100, 50}}, false},
        {"overlapping by one block", {{0, 0, 500}, {1, 499, 100}}, false},
        {"one inside the other", {{0, 0, 900}, {1, 100, 50}}, false},
        {"overlapping out of list order", {{1, 600, 100}, {0, 0, 300}, {2, 650, 10}}, false},
        {"an end past the 64-bit range", {{0, 100, ~0ULL}}, false},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        const Plan plan(4, item.layout);
        EXPECT_EQ(plan.validate(false), item.fits);
        EXPECT_TRUE(plan.validate(true)) << "the fit check skipped";
    }
}

TEST(PlannedLayoutFit, AnInvalidDriveFailsTheWholePlanEvenWithoutTheFitCheck)
{
    Plan plan(6, {{0, 0, 100}, {1, 100, 100}});
    plan.drive(1).m_raid = DriveNames::ATTR_VALUE_RAID_50;
    EXPECT_FALSE(plan.validate(true));
    plan.drive(1).m_parityGroupCount = 2;
    EXPECT_TRUE(plan.validate(true));
}

TEST(ExtendLogicalDrive, TheNextDriveMovesDirectlyBehindTheGrownOne)
{
    Plan plan(4, {{0, 0, 100}, {1, 300, 100}});
    plan.extendLogicalDrive(0, 800);
    EXPECT_EQ(plan.drive(0).m_useableBlocks, 800U);
    EXPECT_EQ(plan.drive(0).m_blocksPerDrive, 208U) << "800 blocks over 4 data drives in strips of 16";
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{0, 208})) << "the gap is gone";
    EXPECT_TRUE(plan.drive(1).isModified());
}

TEST(ExtendLogicalDrive, BelowTheBootBoundaryTheSizeIsWholeCylinders)
{
    const struct {
        std::uint8_t sectors;
        std::uint64_t size;
        std::uint64_t expected;
    } cases[] = {
        {63, Schema::LogicalDriveGeometry::MAX_BOOT_BOUNDARY_63 - 1, (Schema::LogicalDriveGeometry::MAX_BOOT_BOUNDARY_63 - 1) / 16065 * 16065},
        {63, Schema::LogicalDriveGeometry::MAX_BOOT_BOUNDARY_63, Schema::LogicalDriveGeometry::MAX_BOOT_BOUNDARY_63},
        {32, 100000, 100000 / 8160 * 8160},
        {32, Schema::LogicalDriveGeometry::MAX_BOOT_BOUNDARY_32, Schema::LogicalDriveGeometry::MAX_BOOT_BOUNDARY_32},
        {16, 100000, 100000},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.size);
        Plan plan(4, {{0, 0, 100}});
        plan.drive(0).m_sectorsPerTrack = item.sectors;
        plan.extendLogicalDrive(0, item.size);
        EXPECT_EQ(plan.drive(0).m_useableBlocks, item.expected);
    }
}

TEST(MigrateLogicalDrive, TheRaidLevelSetsDataAndRedundancyDrives)
{
    const struct {
        const char* raid;
        std::uint8_t faultTolerance;
        std::uint64_t blocksPerDrive;
    } cases[] = {
        {DriveNames::ATTR_VALUE_RAID_5, 1, 144},  // 400 blocks on 3 data drives: 25 strips, 9 rows
        {DriveNames::ATTR_VALUE_RAID_6, 2, 208},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.raid);
        Plan plan(4, {{0, 0, 100}});
        plan.migrateLogicalDrive(0, Common::string(item.raid), 0, 16, Common::string(), Common::string());
        EXPECT_EQ(plan.drive(0).m_drivesForFaultTolerance, item.faultTolerance);
        EXPECT_EQ(plan.drive(0).m_blocksPerDrive, item.blocksPerDrive);
        EXPECT_EQ(plan.drive(0).m_useableBlocks, 400U) << "the size stays";
    }
}

TEST(AddLogicalDrive, ANewDriveGoesBehindTheLastOne)
{
    Plan plan(4, {{0, 0, 100}, {1, 100, 50}});
    VirtualLogicalDrive added;
    added.m_driveNumber = 2;
    added.m_blocksPerDrive = 20;
    plan.addLogicalDrive(added);
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{0, 100, 150}));
    EXPECT_TRUE(plan.drive(2).m_isNew);
    EXPECT_TRUE(Planner::sameDrives(plan.drive(2).m_dataDriveMap, plan.m_dataDriveMap));
    EXPECT_FALSE(plan.drive(0).isModified());
}

TEST(AddLogicalDrive, TheFirstDriveOfAnArraySetsTheAcceleratedPath)
{
    for (const bool bypass : {false, true}) {
        Plan plan(2);
        plan.m_configuredAcceleratedIoPath = true;
        VirtualLogicalDrive added;
        added.m_configuredIoBypass = bypass;
        plan.addLogicalDrive(added);
        EXPECT_EQ(plan.m_acceleratedIoPath, bypass);
        EXPECT_EQ(plan.drive(0).m_ioBypass, bypass);
        EXPECT_EQ(plan.drive(0).m_dataOffset, 0U);
    }
}

TEST(RemoveLogicalDrive, TheRestCloseUpEvenForAnUnknownNumber)
{
    Plan plan(4, {{0, 0, 100}, {1, 200, 50}, {2, 400, 10}});
    plan.removeLogicalDrive(7);
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{0, 100, 150}));
    plan.removeLogicalDrive(0);
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{0, 50}));
}

TEST(RemoveGaps, WithAlignmentOnDrivesBeforeTheFirstRealGapStay)
{
    const AlignmentSupport on(true);
    // Drive 0 at 8 (padding under its 16-block unit), a real gap before drive 2.
    Plan plan(4, {{0, 8, 92}, {1, 100, 100}, {2, 400, 50}});
    for (VirtualLogicalDrive& drive : plan.m_logicalDrives)
        drive.m_configuredAlignmentSize = drive.m_alignmentSize = 16 * 512;
    plan.removeGaps();
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{8, 100, 208})) << "drive 2 closes up to the next aligned block";
}

TEST(RemoveGaps, WithAlignmentOffEveryDrivePacksFromBlockZero)
{
    Plan plan(4, {{0, 8, 92}, {1, 100, 100}, {2, 400, 50}});
    plan.removeGaps();
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{0, 92, 192}));
}

TEST(RemoveGaps, WhenTheArrayAlignmentNoLongerFitsEachDriveKeepsItsOwn)
{
    const AlignmentSupport on(true);
    Plan plan(4, {{0, 0, 400}, {1, 450, 500}});
    plan.m_alignmentSize = 512 * 512;
    plan.removeGaps();
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{0, 400})) << "block 512 + 500 would pass the 968 usable";
    EXPECT_EQ(plan.drive(1).m_alignmentSize, 0U);
}

TEST(AlignLogicalDrives, AlignsWhateverTheAlignmentSwitch)
{
    Plan plan(4, {{0, 0, 100}, {1, 100, 100}});
    plan.m_alignmentSize = 64 * 512;
    plan.alignLogicalDrives();
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{0, 128}));
    EXPECT_EQ(plan.drive(1).m_alignmentSize, 64U * 512);
}

TEST(ExpandArray, AMirrorOnAnOddDriveCountBecomesParityWhereOffered)
{
    const struct {
        const char* what;
        std::uint32_t drives;
        const char* raid;
        std::uint32_t added;
        bool raid5;
        bool raid6;
        const char* expectedRaid;
        std::uint16_t expectedStrip;
        std::uint8_t expectedFaultTolerance;
    } cases[] = {
        {"RAID 1 of 2 plus 1, RAID 5 offered", 2, DriveNames::ATTR_VALUE_RAID_1, 1, true, false, DriveNames::ATTR_VALUE_RAID_5, 256, 1},
        {"RAID 1 of 2 plus 1, nothing offered", 2, DriveNames::ATTR_VALUE_RAID_1, 1, false, false, DriveNames::ATTR_VALUE_RAID_1, 16, 2},
        {"RAID 10 of 4 plus 1, RAID 6 offered", 4, DriveNames::ATTR_VALUE_RAID_10, 1, true, true, DriveNames::ATTR_VALUE_RAID_6, 512, 2},
        {"RAID 10 of 4 plus 2", 4, DriveNames::ATTR_VALUE_RAID_10, 2, true, true, DriveNames::ATTR_VALUE_RAID_10, 16, 3},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        Plan plan(item.drives, {{0, 0, 100}, {1, 300, 100}}, item.raid);
        plan.m_raid5Supported = item.raid5;
        plan.m_raid6Supported = item.raid6;
        plan.m_raid5DefaultStripeSize = 256;
        plan.m_raid6DefaultStripeSize = 512;
        std::vector<std::uint32_t> added;
        for (std::uint32_t n = 0; n < item.added; ++n)
            added.push_back(item.drives + n);
        bool groups = false;
        plan.expand(PhysicalDriveMap(DriveBits(16, added)), groups, 0);
        EXPECT_EQ(std::string(plan.drive(0).m_raid.c_str()), item.expectedRaid);
        EXPECT_EQ(plan.drive(0).m_stripeSize, item.expectedStrip);
        EXPECT_EQ(plan.drive(0).m_drivesForFaultTolerance, item.expectedFaultTolerance);
        EXPECT_EQ(Planner::driveCount(plan.drive(1).m_dataDriveMap), item.drives + item.added);
        EXPECT_EQ(plan.drive(1).m_dataOffset, plan.drive(0).plannedEnd()) << "placed back to back";
    }
}

TEST(ExpandArray, AddedDrivesFormParityGroupsOfThePresentSize)
{
    Plan plan(6, {{0, 0, 100}}, DriveNames::ATTR_VALUE_RAID_50);
    plan.drive(0).m_parityGroupCount = plan.drive(0).m_configuredParityGroupCount = 2;
    bool groups = true;
    plan.expand(PhysicalDriveMap(DriveBits(16, {6, 7, 8})), groups, 0);
    EXPECT_EQ(plan.drive(0).m_parityGroupCount, 3);
    EXPECT_EQ(plan.drive(0).m_drivesForFaultTolerance, 3) << "9 drives, 6 of them data";
}

TEST(ShrinkArray, RemovedParityGroupsAndTheRedundancyRule)
{
    Plan raid60(12, {{0, 0, 100}}, DriveNames::ATTR_VALUE_RAID_60);
    raid60.drive(0).m_parityGroupCount = 3;
    bool groups = true;
    raid60.shrink(PhysicalDriveMap(DriveBits(16, {8, 9, 10, 11})), groups, 0);
    EXPECT_EQ(raid60.drive(0).m_parityGroupCount, 2);
    EXPECT_EQ(Planner::driveCount(raid60.m_dataDriveMap), 8);

    Plan raid10(6, {{0, 0, 100}}, DriveNames::ATTR_VALUE_RAID_10);
    raid10.drive(0).m_drivesForFaultTolerance = 3;
    groups = false;
    raid10.shrink(PhysicalDriveMap(DriveBits(16, {4, 5})), groups, 0);
    EXPECT_EQ(raid10.drive(0).m_drivesForFaultTolerance, 3) << "RAID 10 keeps its value";

    Plan adm(6, {{0, 0, 100}}, DriveNames::ATTR_VALUE_RAID_1ADM);
    adm.drive(0).m_drivesForFaultTolerance = 4;
    adm.shrink(PhysicalDriveMap(DriveBits(16, {3, 4, 5})), groups, 0);
    EXPECT_EQ(adm.drive(0).m_drivesForFaultTolerance, 2) << "RAID 1ADM recomputes it";
}

TEST(ReplaceDrives, EveryDriveIsNewAndPackedOnTheNewDrives)
{
    Plan plan(2, {{0, 0, 100}, {1, 500, 100}});
    plan.replaceDrives(PhysicalDriveMap(DriveBits(16, {5, 6})), PhysicalDriveMap(DriveBits(16, {7})), 0, 968);
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{0, 104})) << "200 blocks on 2 drives: 6 rows and a half strip";
    for (const VirtualLogicalDrive& drive : plan.m_logicalDrives) {
        EXPECT_TRUE(drive.m_isNew);
        EXPECT_TRUE(drive.m_dataDriveMap.isDriveSet(5));
        EXPECT_FALSE(drive.m_dataDriveMap.isDriveSet(0));
    }
    EXPECT_TRUE(plan.m_spareDriveMap.isDriveSet(7));
}

TEST(ReplaceDrives, AnAlignedLayoutPastTheNewDrivesFallsBackToOwnAlignment)
{
    const AlignmentSupport on(true);
    Plan plan(2, {{0, 0, 300}, {1, 300, 300}});
    plan.replaceDrives(PhysicalDriveMap(DriveBits(16, {5, 6})), PhysicalDriveMap(DriveBits(16, {})), 512 * 512, 700);
    EXPECT_EQ(plan.offsets(), (std::vector<std::uint64_t>{0, 304})) << "block 512 + 304 would pass the 700 usable";
    EXPECT_EQ(plan.drive(1).m_alignmentSize, 0U);
}

} // namespace
