/*
 * Builds a VirtualArray from published devices, edits the plan and commits it, then inspects the
 * commands the stub recorded. Devices have to be published before the plan is built, and the
 * stub's answers and failures set before the commit. A commit validates the plan, finds an order
 * in which no drive is written over another's current blocks, and then reads and rewrites the
 * record of each changed drive. The stub's command list is shared by all commits in a test, so the
 * loops clear it between cases.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <utility>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "core/PrivateAttributeSource.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/planner/PlannerCommitNames.h"
#include "operations/planner/PlannerRules.h"
#include "operations/planner/VirtualArray.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "support/RecordingOutputStream.h"

// A plan built from the device tree of a controller, committed against a recording
// controller: which records go out, in which order, with what in them, and what a failure
// part-way leaves.
namespace {

using Operations::VirtualArray;
using Operations::VirtualLogicalDrive;

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace Planner = Operations::Planner;
using ReadsTest::publish;

constexpr std::uint8_t SENSE_CONFIGURATION = 0x50;
constexpr std::uint8_t SET_CONFIGURATION = 0x51;
constexpr std::uint8_t CHANGE_CONFIGURATION = 0x54;
constexpr std::uint8_t SENSE_STATUS = 0x12;

// An array of 4 data drives (0 to 3) and a spare (9), 1000 blocks per drive, 32 reserved,
// holding RAID 5 logical drives of strip 16 laid out by the test.
class PlannerCommit : public ::testing::Test {
protected:
    // The drive limit sets the size of the drive maps: 128 gives 16 bytes, 256 gives 32.
    explicit PlannerCommit(std::uint16_t maxPhysicalDrives = 128)
        : tree(true, 32, maxPhysicalDrives)
    {
        // Six is neither the four data drives nor those plus the spare, so the tests can tell that
        // the planned physical drive count comes from the controller.
        publish(*tree.controller, ControllerNames::ATTR_NAME_PHYSICAL_DRIVE_COUNT, "6");
        array = tree.addArray(1, {{0, 1, 2, 3}, {0, 1, 2}, {9}});
        // With 32 blocks reserved, 968 remain usable on each drive, which is why the tests use 969
        // as the first size that does not fit.
        publish(*array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "1000");
        publish(*array, ArrayNames::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE, "32");
    }

    // Publishes the logical drive and also gives the stub the record a commit will read for it.
    // The device is returned so that a test can publish more on it before planning.
    Common::shared_ptr<Schema::LogicalDrive> addDrive(std::uint16_t number, std::uint64_t offset, std::uint64_t blocks,
                                                      const char* raid = DriveNames::ATTR_VALUE_RAID_5)
    {
        auto drive = tree.addLogicalDrive(number, 0x4200 + number, array.get());
        publish(*drive, DriveNames::ATTR_NAME_DRIVE_NUMBER, std::to_string(number).c_str());
        publish(*drive, DriveNames::ATTR_NAME_RAID, raid);
        publish(*drive, DriveNames::ATTR_NAME_DATA_OFFSET, std::to_string(offset).c_str());
        publish(*drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE, std::to_string(blocks).c_str());
        // Three of the four drives hold data in RAID 5, so 100 blocks per drive make 300 usable
        // blocks. The factor stays 3 for the other RAID levels too.
        publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, std::to_string(blocks * 3).c_str());
        publish(*drive, DriveNames::ATTR_NAME_STRIPE_SIZE, "16");
        publish(*drive, DriveNames::ATTR_NAME_SECTORS, "32");
        LOGICAL_DRIVE_CONFIG record{};
        // The number is part of the signature, and the plan does not set this field, so a test can
        // see that it survives the rewrite.
        record.dwSignature = 0x5AFE0000U + number;
        record.dwDataOffset = static_cast<std::uint32_t>(offset);
        record.wFaultToleranceMode = 3;
        record.bMoreUnitFlags = 0x01;
        record.dwTotalStructureLength = sizeof record;
        // Answers are kept by unit, so each logical drive reads back its own record.
        stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), number);
        return drive;
    }

    // Each call builds a new plan from the tree, so the drives a test needs have to be added
    // first.
    VirtualArray plan() const { return VirtualArray(array); }

    // Returns a reference into the plan, so changes through it are changes to the plan; do not
    // hold it across a call that adds or removes drives. An unknown number fails the test and
    // yields the first drive, so the plan must not be empty.
    VirtualLogicalDrive& driveOf(VirtualArray& planned, std::uint16_t number)
    {
        for (VirtualLogicalDrive& drive : planned.m_logicalDrives) {
            if (drive.m_driveNumber == number)
                return drive;
        }
        ADD_FAILURE() << "no drive " << number;
        return planned.m_logicalDrives.front();
    }

    // Both write opcodes count, as a commit may use either; the reads in between are left out.
    std::vector<ReadsTest::TolkSent> writes() const
    {
        std::vector<ReadsTest::TolkSent> sent;
        for (const ReadsTest::TolkSent& command : stub.tolk) {
            if (command.opcode == SET_CONFIGURATION || command.opcode == CHANGE_CONFIGURATION)
                sent.push_back(command);
        }
        return sent;
    }

    std::vector<std::uint32_t> unitsWritten() const
    {
        std::vector<std::uint32_t> units;
        // Only the low 16 bits of the unit are compared with logical drive numbers.
        for (const ReadsTest::TolkSent& command : writes())
            units.push_back(command.unit & 0xFFFF);
        return units;
    }

    // Copies no more than the record's size, and a shorter payload leaves the rest zero. Bytes
    // past the record are dropped, so a test that needs them reads the payload itself.
    static LOGICAL_DRIVE_CONFIG recordOf(const ReadsTest::TolkSent& sent)
    {
        LOGICAL_DRIVE_CONFIG record{};
        std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
        return record;
    }

    ReadsTest::ControllerStub stub;
    ReadsTest::DriveTree tree;
    Common::shared_ptr<Schema::Array> array;
};

// The drives are added as 5, 3, 4 but held by data offset: 0, 200, 600. A new plan equals the
// configured state, so none of its drives counts as modified.
TEST_F(PlannerCommit, ThePlanHoldsTheTreeInOffsetOrder)
{
    addDrive(5, 600, 100);
    addDrive(3, 0, 100);
    addDrive(4, 200, 100);
    const VirtualArray planned = plan();
    std::vector<std::uint16_t> order;
    for (const VirtualLogicalDrive& drive : planned.m_logicalDrives) {
        order.push_back(drive.m_driveNumber);
        EXPECT_TRUE(Planner::sameDrives(drive.m_dataDriveMap, planned.m_dataDriveMap));
        EXPECT_EQ(drive.m_physicalDriveCount, 6);
        EXPECT_FALSE(drive.isModified());
    }
    EXPECT_EQ(order, (std::vector<std::uint16_t>{3, 4, 5}));
    EXPECT_EQ(planned.m_dataDriveMap.bytes().size(), 16U);
    EXPECT_EQ(Planner::driveCount(planned.m_dataDriveMap), 4);
    EXPECT_TRUE(planned.m_spareDriveMap.isDriveSet(9));
    EXPECT_EQ(planned.usableBlocksPerDrive(), 968U);
}

// Unmodified drives are skipped before their records are read, so the command list has no reads
// either.
TEST_F(PlannerCommit, APlanWithoutChangesSendsNothing)
{
    addDrive(0, 0, 100);
    VirtualArray planned = plan();
    EXPECT_TRUE(planned.commit(false).IsSuccess());
    EXPECT_TRUE(stub.tolk.empty());
}

TEST_F(PlannerCommit, AnInvalidPlanSendsNothingAndFailsBare)
{
    addDrive(0, 0, 100);
    addDrive(1, 100, 100);
    VirtualArray planned = plan();
    // Drive 0 would then cover blocks 0 to 968, while 968 are usable and drive 1 starts at 100.
    driveOf(planned, 0).m_blocksPerDrive = 969;  // past the usable blocks, and over drive 1
    const Core::OperationReturn result = planned.commit(false);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
    // No command was sent, so there is no sense data to report.
    EXPECT_FALSE(result.HasAttribute(Result::ATTR_NAME_SCSI_SENSE_KEY));
    EXPECT_TRUE(stub.tolk.empty());
}

TEST_F(PlannerCommit, AGrowingDriveWaitsUntilItsNeighbourHasMovedAway)
{
    addDrive(0, 0, 100);
    addDrive(1, 100, 100);
    VirtualArray planned = plan();
    driveOf(planned, 0).m_sectorsPerTrack = 16;  // no rounding to whole cylinders
    // 600 blocks in strips of 16 are 37 whole strips, not a multiple of 3, so the drive takes 13
    // rows: 208 blocks per drive. Drive 1 therefore moves from 100 to 208, and has to go first
    // because drive 0 grows over its old place.
    planned.extendLogicalDrive(0, 600);
    ASSERT_TRUE(planned.commit(false).IsSuccess());
    EXPECT_EQ(unitsWritten(), (std::vector<std::uint32_t>{1, 0}));
    EXPECT_EQ(recordOf(writes()[0]).dwDataOffset, 208U);
    // After a successful write the configured values follow the planned ones.
    EXPECT_EQ(driveOf(planned, 1).m_configuredDataOffset, 208U) << "the plan holds what the controller now has";
}

TEST_F(PlannerCommit, EachLayoutChangeWritesItsRecordsInASafeOrder)
{
    using Change = std::function<void(VirtualArray&)>;
    using Write = std::pair<std::uint32_t, std::uint32_t>;  // unit, data offset
    // The starting layout is 0 to 99, 100 to 199 and 300 to 399, with a gap before drive 2. When
    // drive 0 grows to 208 blocks, drive 1 needs 208 to 307, which overlaps drive 2, so drive 2
    // leaves first. It moves only to 308, as the gap takes up part of the shift.
    const struct {
        const char* what;
        Change change;
        std::vector<Write> expected;
    } cases[] = {
        {"nothing changed", [](VirtualArray&) {}, {}},
        {"the first of three grows: the others move right, last one first",
         [](VirtualArray& plan) { plan.extendLogicalDrive(0, 600); }, {{2, 308}, {1, 208}, {0, 0}}},
        {"the middle one leaves: the last closes up",
         [](VirtualArray& plan) { plan.removeLogicalDrive(1); }, {{2, 100}}},
        {"gaps closed", [](VirtualArray& plan) { plan.removeGaps(); }, {{2, 200}}},
        {"aligned on 256 blocks: the later drives move right, the last first",
         [](VirtualArray& plan) {
             // The size is in bytes, so this is a unit of 256 blocks. Drive 1 goes from 100 to 256
             // and ends at 355; drive 2 is rounded up from there to 512 and must move first,
             // because it still holds 300 to 399.
             plan.m_alignmentSize = 256 * 512;
             plan.alignLogicalDrives();
         },
         {{2, 512}, {1, 256}}},
    };
    addDrive(0, 0, 100);
    addDrive(1, 100, 100);
    addDrive(2, 300, 100);
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // The stub is shared by the cases, so commands of the previous one have to go. The plan is
        // built anew from the tree, which still describes the starting layout.
        stub.tolk.clear();
        VirtualArray planned = plan();
        for (VirtualLogicalDrive& drive : planned.m_logicalDrives)
            drive.m_sectorsPerTrack = 16;
        item.change(planned);
        ASSERT_TRUE(planned.commit(false).IsSuccess());
        std::vector<Write> written;
        for (const ReadsTest::TolkSent& sent : writes())
            written.emplace_back(sent.unit & 0xFFFF, recordOf(sent).dwDataOffset);
        EXPECT_EQ(written, item.expected);
        // Compares two conditions: a case that writes nothing must not read a record either.
        EXPECT_EQ(stub.sentWith(SENSE_CONFIGURATION).empty(), written.empty()) << "each record is read before it is written";
    }
}

// A removed drive is no longer in the plan, so its old blocks 0 to 99 do not hold up drive 1, and
// no record is written for the removed drive itself.
TEST_F(PlannerCommit, ADriveMovingIntoFreedSpaceIsWrittenAtOnce)
{
    addDrive(0, 0, 100);
    addDrive(1, 100, 100);
    VirtualArray planned = plan();
    planned.removeLogicalDrive(0);
    ASSERT_TRUE(planned.commit(false).IsSuccess());
    EXPECT_EQ(unitsWritten(), (std::vector<std::uint32_t>{1}));
    EXPECT_EQ(recordOf(writes()[0]).dwDataOffset, 0U);
}

TEST_F(PlannerCommit, DrivesThatCannotBeOrderedSafelySendNothing)
{
    addDrive(0, 0, 100);
    addDrive(1, 100, 100);
    VirtualArray planned = plan();
    driveOf(planned, 0).m_dataOffset = 100;  // the two exchange places
    driveOf(planned, 1).m_dataOffset = 0;
    // The final layout is sound, with no overlap and nothing past the end, so the failure below
    // comes from the search for an order and not from validation.
    ASSERT_TRUE(planned.validate(false));
    const Core::OperationReturn result = planned.commit(false);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
    // The whole order is worked out before the first command; otherwise a cycle could be found
    // with some drives already moved.
    EXPECT_TRUE(stub.tolk.empty()) << "neither can move while the other holds its blocks";
}

TEST_F(PlannerCommit, AFailurePartWayNamesTheDrivesWrittenAndNot)
{
    addDrive(0, 0, 100);
    addDrive(1, 100, 100);
    addDrive(2, 200, 100);
    VirtualArray planned = plan();
    for (VirtualLogicalDrive& drive : planned.m_logicalDrives)
        drive.m_stripeSize = drive.m_configuredStripeSize;
    // Setting the bypass flag marks a drive as modified without moving it, so no drive has to wait
    // for another and they are written in offset order.
    for (const std::uint16_t number : {0, 1, 2})
        driveOf(planned, number).m_ioBypass = true;
    stub.fail(ReadsTest::CONTROLLER_HANDLE, CHANGE_CONFIGURATION, 1);
    const Core::OperationReturn result = planned.commit(false);
    EXPECT_FALSE(result.IsSuccess());
    // The sense key of the failed command is passed on, unlike the bare failure of an invalid
    // plan.
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_EQ(unitsWritten(), (std::vector<std::uint32_t>{0, 1})) << "the third is never sent";
    // The lists hold drive numbers separated by spaces, not counts: drive 0 was written. Drive 1,
    // whose write failed, is listed together with drive 2, which was never tried.
    EXPECT_EQ(result.GetValueFor(ArrayNames::ATTR_NAME_LOGICAL_DRIVES_WRITTEN), "0");
    EXPECT_EQ(result.GetValueFor(ArrayNames::ATTR_NAME_LOGICAL_DRIVES_NOT_WRITTEN), "1 2");
}

// A write is built on the record just read, so without that read there is nothing to carry the
// unplanned fields over from. Drive 1 is not attempted either.
TEST_F(PlannerCommit, AFailedReadOfTheRecordEndsTheCommitBeforeItsWrite)
{
    addDrive(0, 0, 100);
    addDrive(1, 100, 100);
    VirtualArray planned = plan();
    driveOf(planned, 0).m_ioBypass = true;
    driveOf(planned, 1).m_ioBypass = true;
    stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, 0);
    EXPECT_FALSE(planned.commit(false).IsSuccess());
    EXPECT_TRUE(writes().empty());
}

TEST_F(PlannerCommit, TheSkipFlagReadsTheUnitStatusToChooseTheCommand)
{
    addDrive(0, 0, 100);
    addDrive(1, 100, 100);
    std::vector<std::uint8_t> statusOne(1536, 0);
    // This answer is given for unit 1 alone. With the flag set, its first byte makes the commit
    // use SET_CONFIGURATION for that drive, while drive 0 keeps CHANGE_CONFIGURATION.
    statusOne[0] = 1;
    stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_STATUS, statusOne, 1);
    VirtualArray planned = plan();
    driveOf(planned, 0).m_ioBypass = true;
    driveOf(planned, 1).m_ioBypass = true;
    ASSERT_TRUE(planned.commit(true).IsSuccess());
    const std::vector<ReadsTest::TolkSent> sent = writes();
    ASSERT_EQ(sent.size(), 2U);
    EXPECT_EQ(sent[0].opcode, CHANGE_CONFIGURATION);
    EXPECT_EQ(sent[1].opcode, SET_CONFIGURATION);
    EXPECT_EQ(stub.sentWith(SENSE_STATUS).size() >= 2, true);

    stub.tolk.clear();
    // The stub would still give the same status for unit 1, yet CHANGE_CONFIGURATION is used,
    // because the status has no influence unless the flag is set.
    VirtualArray again = plan();
    driveOf(again, 1).m_ioBypass = true;
    ASSERT_TRUE(again.commit(false).IsSuccess());
    EXPECT_TRUE(stub.sentWith(SENSE_STATUS).empty()) << "without the flag no status is read";
    EXPECT_EQ(writes()[0].opcode, CHANGE_CONFIGURATION);
}

TEST_F(PlannerCommit, TheRecordCarriesThePlannedGeometry)
{
    addDrive(0, 0, 100);
    VirtualArray planned = plan();
    VirtualLogicalDrive& drive = driveOf(planned, 0);
    // Makes the drive modified, without which no record would go out, and adds bit 0x08 to the
    // 0x01 already in the controller's record, giving the 0x09 expected below.
    drive.m_ioBypass = true;
    drive.m_parityDistribution = DriveNames::ATTR_VALUE_PARITY_DISTRIBUTION_RIGHT_SYMMETRIC;
    drive.m_parityShift = DriveNames::ATTR_VALUE_PARITY_SHIFT_NEVER;
    ASSERT_TRUE(planned.commit(false).IsSuccess());
    const LOGICAL_DRIVE_CONFIG record = recordOf(writes().at(0));
    EXPECT_EQ(record.dwSignature, 0x5AFE0000U) << "fields not planned keep the controller's values";
    EXPECT_EQ(record.bMoreUnitFlags, 0x09);
    EXPECT_EQ(record.wFaultToleranceMode, 3);
    EXPECT_EQ(record.wAssignedDrives, 4);
    EXPECT_EQ(record.wPhysicalDrives, 6);
    EXPECT_EQ(record.wDistribution, 16);
    EXPECT_EQ(record.bDataDistributionMode, 2);
    EXPECT_EQ(record.bParityDistributionMode, 3);
    EXPECT_EQ(record.bParityShiftFactor, 0x40);
    // One bit for each of data drives 0 to 3. Spare drive 9 falls in byte 1 of its map, as bit 1,
    // hence 0x02 on the next line.
    EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x0F);
    EXPECT_EQ(record.pbBigSpareAssignmentMap[1], 0x02) << "spare drive 9";
    EXPECT_EQ(record.dwDriveAssignmentMap, 0U);
    // Integer division: the 300 usable blocks are less than one cylinder of 32 * 255 = 8160
    // blocks, so the expected count is 0.
    EXPECT_EQ(record.logicalDriveParamTable.wMaxCylinders, 300 / (32 * 255));
    EXPECT_EQ(record.logicalDriveParamTable.bSectorsPerTrack, 32);
}

TEST_F(PlannerCommit, ARaid0DriveGetsNoSparesUnlessPredictiveSpareRebuildIsOn)
{
    // The order of the passes matters: the attribute published in the second pass stays on the
    // controller, so the pass without it has to run first.
    for (const bool predictive : {false, true}) {
        SCOPED_TRACE(predictive);
        stub.tolk.clear();
        if (predictive) {
            tree.controller->PublishPrivateAttribute(Core::PrivateAttribute(
                Common::string(ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD),
                Common::Any(Common::string(ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))));
        }
        // The logical drive stays in the tree, so the second pass plans the one added by the
        // first.
        if (!predictive)
            addDrive(0, 0, 100, DriveNames::ATTR_VALUE_RAID_0);
        VirtualArray planned = plan();
        driveOf(planned, 0).m_ioBypass = true;
        ASSERT_TRUE(planned.commit(false).IsSuccess());
        const LOGICAL_DRIVE_CONFIG record = recordOf(writes().at(0));
        EXPECT_EQ(record.pbBigSpareAssignmentMap[1], predictive ? 0x02 : 0x00);
        // The controller's record held 3, so this also shows that the mode is rewritten from the
        // planned RAID level.
        EXPECT_EQ(record.wFaultToleranceMode, 0);
    }
}

TEST_F(PlannerCommit, AParityGroupChangeRewritesTheGroupFields)
{
    publish(*addDrive(0, 0, 100, DriveNames::ATTR_VALUE_RAID_50), DriveNames::ATTR_NAME_PARITY_GROUP_COUNT, "1");
    VirtualArray planned = plan();
    // Two parity groups need more drives than the four present; with drives 4 and 5 added, each
    // group has three.
    planned.m_dataDriveMap.setDrive(4);
    planned.m_dataDriveMap.setDrive(5);
    // The array and each logical drive hold their own map, so a change to the array's map has to
    // be copied to the drives to keep them equal, as they are in a new plan.
    for (VirtualLogicalDrive& drive : planned.m_logicalDrives)
        Planner::replaceDrives(drive.m_dataDriveMap, planned.m_dataDriveMap);
    driveOf(planned, 0).m_parityGroupCount = 2;
    ASSERT_TRUE(planned.commit(false).IsSuccess());
    const LOGICAL_DRIVE_CONFIG record = recordOf(writes().at(0));
    EXPECT_EQ(record.bDataDistributionMode, 7);
    EXPECT_EQ(record.bNumberOfParityGroups, 2);
    EXPECT_EQ(record.wFaultToleranceMode, 3);
    EXPECT_EQ(record.wOffsetToExtendedPhysicalDriveOrderList, 0);
}

TEST_F(PlannerCommit, LargeDrivesAndDrivesWithoutGeometryTakeThe64BitSize)
{
    // A cylinder is 63 * 255 = 16065 blocks. At 65536 cylinders the count no longer fits 16 bits,
    // so it is held at 65535 and the 64-bit field takes the size. One block less gives 65535 whole
    // cylinders and leaves that field 0. With no sectors per track there is nothing to divide by,
    // so the 64-bit size is used even for 1000 blocks.
    const struct {
        const char* what;
        std::uint8_t sectors;
        std::uint64_t size;
        std::uint64_t bigBlocks;
        std::uint16_t cylinders;
    } cases[] = {
        {"65536 cylinders", 63, 65536ULL * 16065, 65536ULL * 16065, 65535},
        {"one block under", 63, 65536ULL * 16065 - 1, 0, 65535},
        {"a small drive", 63, 16065 * 10, 0, 10},
        {"no sectors per track", 0, 1000, 1000, 65535},
    };
    addDrive(0, 0, 100);
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        stub.tolk.clear();
        VirtualArray planned = plan();
        VirtualLogicalDrive& drive = driveOf(planned, 0);
        drive.m_sectorsPerTrack = item.sectors;
        // Changes only the usable size. The blocks per drive stay at 100, so the layout still fits
        // the array even where this size is far larger.
        drive.m_useableBlocks = item.size;
        ASSERT_TRUE(planned.commit(true).IsSuccess());
        const LOGICAL_DRIVE_CONFIG record = recordOf(writes().at(0));
        EXPECT_EQ(record.qwBigBlocksInLogicalDrive, item.bigBlocks);
        EXPECT_EQ(record.logicalDriveParamTable.wMaxCylinders, item.cylinders);
        EXPECT_EQ(record.logicalDriveParamTable.wLandingZone, item.cylinders);
    }
}

// The cache must hold the least common multiple of the old and new stripe widths, each being strip
// times data drives. RAID 0 on four drives gives 256 and 512, so 512 is enough. RAID 5 gives 3 *
// 64 = 192 and 3 * 96 = 288, so 576 is needed although both widths are smaller. With no published
// size a strip change is refused, while an unchanged strip needs no cache.
TEST_F(PlannerCommit, AStripChangeMustFitTheTransformationCache)
{
    const struct {
        const char* what;
        const char* raid;
        std::uint16_t from;
        std::uint16_t to;
        const char* cache;
        bool valid;
    } cases[] = {
        {"widths 256 and 512, cache 512", DriveNames::ATTR_VALUE_RAID_0, 64, 128, "512", true},
        {"widths 256 and 512, cache 511", DriveNames::ATTR_VALUE_RAID_0, 64, 128, "511", false},
        {"widths 192 and 288, cache 576", DriveNames::ATTR_VALUE_RAID_5, 64, 96, "576", true},
        {"widths 192 and 288, cache 575", DriveNames::ATTR_VALUE_RAID_5, 64, 96, "575", false},
        {"no cache size published", DriveNames::ATTR_VALUE_RAID_0, 64, 128, nullptr, false},
        {"no strip change, no cache", DriveNames::ATTR_VALUE_RAID_0, 64, 64, nullptr, true},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // A new tree for each case, so a cache size published by one does not reach the cases
        // without any.
        ReadsTest::DriveTree fresh;
        auto target = fresh.addArray(1, {{0, 1, 2, 3}});
        if (item.cache != nullptr)
            publish(*fresh.controller, ControllerNames::ATTR_NAME_TRANSFORMATION_CACHE_SIZE, item.cache);
        auto device = fresh.addLogicalDrive(0, 0x4200, target.get());
        publish(*device, DriveNames::ATTR_NAME_RAID, item.raid);
        publish(*device, DriveNames::ATTR_NAME_STRIPE_SIZE, std::to_string(item.from).c_str());
        VirtualArray planned(target);
        ASSERT_EQ(planned.m_logicalDrives.size(), 1U);
        planned.m_logicalDrives.front().m_stripeSize = item.to;
        EXPECT_EQ(planned.m_logicalDrives.front().validate(), item.valid);
        // The array's check must agree with that of its only drive.
        EXPECT_EQ(planned.validate(true), item.valid);
    }
}

TEST_F(PlannerCommit, TheFirstInvalidDriveEndsTheCheckWithItsReasons)
{
    addDrive(0, 0, 100);
    addDrive(1, 100, 100);
    addDrive(2, 200, 100);
    VirtualArray planned = plan();
    // The strip goes from 16 to 32, and the fixture publishes no transformation cache size, so
    // this drive and the next are both invalid.
    driveOf(planned, 1).m_stripeSize = 32;
    driveOf(planned, 2).m_stripeSize = 32;
    // Created just before the check, so the messages compared below come from it.
    TestSupport::RecordedDebugLog log;
    EXPECT_FALSE(planned.validate(false));
    EXPECT_EQ(log.sink().logMessages(), (std::vector<std::string>{"Stripe size migration not possible due to cache size",
                                                                   "Logical drive is not valid"}))
        << "the third drive is not examined";
    // A commit runs the validation itself and stops there, so a caller that did not validate first
    // still sends nothing.
    EXPECT_FALSE(planned.commit(false).IsSuccess());
    EXPECT_TRUE(stub.tolk.empty());
}

TEST_F(PlannerCommit, AnOversizedLayoutIsLoggedAsNotFitting)
{
    // One block more than the 968 usable. The drive passes its own check, so the only message is
    // the one about the layout.
    addDrive(0, 0, 969);
    const VirtualArray planned = plan();
    TestSupport::RecordedDebugLog log;
    EXPECT_FALSE(planned.validate(false));
    EXPECT_EQ(log.sink().logMessages(), (std::vector<std::string>{"Logical drives do not fit on array"}));
}

// The same fixture with a limit of 256 drives, so the maps are 32 bytes long and are written at
// the offsets named in the record.
class LargeControllerCommit : public PlannerCommit {
protected:
    LargeControllerCommit()
        : PlannerCommit(256)
    {
    }
};

TEST_F(LargeControllerCommit, TheDriveMapsGoWhereTheRecordSays)
{
    addDrive(0, 0, 100);
    LOGICAL_DRIVE_CONFIG record{};
    // The two 32-byte maps then lie at 300 to 331 and 340 to 371, without overlap.
    record.wOffsetToExtendedDriveAssignmentMap = 300;
    record.wOffsetToExtendedSpareAssignmentMap = 340;
    // Old bits in the maps with a fixed place: the commit has to clear them, or the record would
    // name different drives in two places.
    record.pbBigDriveAssignmentMap[0] = 0xFF;
    record.pbBigSpareAssignmentMap[0] = 0xFF;
    record.dwDriveAssignmentMap = 0xFFFF;
    // Replaces the answer addDrive set for unit 0, so it has to come after that call.
    stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), 0);
    VirtualArray planned = plan();
    EXPECT_EQ(planned.m_dataDriveMap.bytes().size(), 32U);
    driveOf(planned, 0).m_ioBypass = true;
    ASSERT_TRUE(planned.commit(false).IsSuccess());
    const ReadsTest::TolkSent sent = writes().at(0);
    const LOGICAL_DRIVE_CONFIG written = recordOf(sent);
    EXPECT_EQ(written.pbBigDriveAssignmentMap[0], 0);
    EXPECT_EQ(written.pbBigSpareAssignmentMap[0], 0);
    EXPECT_EQ(written.dwDriveAssignmentMap, 0U);
    // Makes sure the payload reaches past the end of the spare map, 340 + 32 = 372, before its
    // bytes are indexed.
    ASSERT_GT(sent.data.size(), 372U);
    EXPECT_EQ(sent.data[300], 0x0F) << "data drives 0 to 3";
    // Drive 9 is bit 1 of the map's second byte, which is 340 + 1.
    EXPECT_EQ(sent.data[341], 0x02) << "spare drive 9";
}

} // namespace
