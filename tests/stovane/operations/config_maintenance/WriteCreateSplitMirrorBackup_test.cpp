/*
 * Splits mirrored logical drives on a stubbed controller and checks the commands and records that
 * go out. For each drive the operation reads its record, sends the split, reads the record of the
 * new backup and writes that back, and it finishes one drive before starting the next. SplitTree
 * serves the tests that perform the operation, HealthyTree those that ask the filter or the
 * capability. Failures are set on the stub before the run, and the list of sent commands then
 * shows how far it came.
 */
#include "operations/config_maintenance/WriteCreateSplitMirrorBackup.h"

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "SplitTree.h"

namespace {

namespace Status = Interface::MAVEMod::OperationReturn;
namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using namespace SplitTest;

std::string statusOf(const Core::OperationReturn& result) { return result.GetValueFor(Status::ATTR_NAME_STATUS).c_str(); }

TEST(WriteCreateSplitMirrorBackupTest, EachLogicalDriveIsSplitAndItsBackupTakesTheLowestFreeNumber)
{
    SplitTree tree;
    const Core::OperationReturn result = tree.split({tree.uniqueIdOf(0), tree.uniqueIdOf(1)});
    EXPECT_EQ(statusOf(result), Status::ATTR_VALUE_STATUS_SUCCESS);
    // Drives 0, 1 and 3 exist in this tree, so the first backup gets number 2. That number is then
    // taken as well, and the second backup skips 3 and gets 4.
    EXPECT_EQ(tree.sent(), (std::vector<Sent>{{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}, {SENSE_CONFIGURATION, 2}, {SET_CONFIGURATION, 2},
                                              {SENSE_CONFIGURATION, 1}, {JOIN_SPLIT, 1}, {SENSE_CONFIGURATION, 4}, {SET_CONFIGURATION, 4}}));

    const std::vector<TolkSent> splits = tree.stub.sentWith(JOIN_SPLIT);
    ASSERT_EQ(splits.size(), 2u);
    for (std::size_t i = 0; i < splits.size(); ++i) {
        const LOGICAL_DRIVE_CONFIG record = recordOf(splits[i]);
        EXPECT_EQ(splits[i].data.size(), 512u);
        // The split record names its backup, and the number must match the unit of the two
        // commands that follow the split.
        EXPECT_EQ(record.wOtherVolumeDriveNumber, i == 0 ? 2 : 4);
        EXPECT_EQ(record.bBreakUpFlags, 1);
        EXPECT_EQ(record.wFaultToleranceMode, 0) << "two-way mirroring leaves no fault tolerance";
        // Two drives are assigned, and 0x03 in the big map sets bits 0 and 1 for them. The 32-bit
        // maps have to stay zero, so the drives appear in one place only.
        EXPECT_EQ(record.wAssignedDrives, 2);
        EXPECT_EQ(record.dwDriveAssignmentMap, 0u);
        EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x03);
        EXPECT_EQ(record.dwSpareAssignmentMap, 0u);
        EXPECT_EQ(record.pbBigSpareAssignmentMap[0], 0);
        // Only this one bit is tested; the other bits of the flag are left open.
        EXPECT_EQ(record.bBIOSDisableFlag & 0x02, 0x02);
        // The top four bits of the signature are fixed to 0xA. The other 28 may vary, and they are
        // what has to differ between two backups.
        EXPECT_EQ(record.dwOtherVolumeSignature & 0xF0000000u, 0xA0000000u);
    }
    EXPECT_NE(recordOf(splits[0]).dwOtherVolumeSignature, recordOf(splits[1]).dwOtherVolumeSignature)
        << "each backup is paired by a signature of its own, even within one second";
    const std::vector<TolkSent> backups = tree.stub.sentWith(SET_CONFIGURATION);
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_EQ(recordOf(backups[0]).bLogicalDriveProperty & 0x02, 0x02);
    // Without this check the comparison below would also pass if neither record had been given a
    // time stamp.
    EXPECT_NE(recordOf(backups[0]).dwBackupTimestamp, 0u);
    EXPECT_EQ(recordOf(backups[0]).dwBackupTimestamp, recordOf(backups[1]).dwBackupTimestamp) << "one time stamp per run";
}

TEST(WriteCreateSplitMirrorBackupTest, AThreeWayMirrorKeepsTwoWayMirroring)
{
    // With 6 drives the mirror has three copies. Splitting one off leaves two, so the mode stays
    // at 2 where the two-way mirror above drops to 0.
    SplitTree tree(6);
    tree.split({tree.uniqueIdOf(0), tree.uniqueIdOf(1)});
    const std::vector<TolkSent> splits = tree.stub.sentWith(JOIN_SPLIT);
    // Ends the test before an empty vector is indexed.
    ASSERT_FALSE(splits.empty());
    EXPECT_EQ(recordOf(splits[0]).wFaultToleranceMode, 2);
}

TEST(WriteCreateSplitMirrorBackupTest, AnUnknownUniqueIdSendsNothing)
{
    SplitTree tree;
    // The valid identifier stands first on purpose: if drives were looked up one at a time during
    // the run, drive 0 would already be split when the unknown one is met.
    const Core::OperationReturn result = tree.split({tree.uniqueIdOf(0), "NO SUCH DRIVE"});
    EXPECT_EQ(statusOf(result), Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
    EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME).c_str()), "ATTR_NAME_UNIQUE_ID");
    EXPECT_TRUE(tree.stub.tolk.empty());
}

TEST(WriteCreateSplitMirrorBackupTest, AFailedStepStopsTheRunAndKeepsWhatWasDone)
{
    struct Case {
        const char* what;
        std::uint8_t opcode;
        // The same opcode goes to several units in one run, so the unit is needed to choose which
        // step fails.
        std::uint32_t unit;
        // Includes the command that fails, as the stub records it before refusing it.
        std::vector<Sent> sent;
    };
    // The first four cases stop at each of the four steps for drive 0. The last one lets drive 0
    // finish and fails at drive 1, which shows that a completed split is not undone.
    const Case cases[] = {
        {"the first record cannot be read", SENSE_CONFIGURATION, 0, {{SENSE_CONFIGURATION, 0}}},
        {"the first split is refused", JOIN_SPLIT, 0, {{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}}},
        {"the first backup cannot be read", SENSE_CONFIGURATION, 2, {{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}, {SENSE_CONFIGURATION, 2}}},
        {"the first backup cannot be written", SET_CONFIGURATION, 2,
         {{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}, {SENSE_CONFIGURATION, 2}, {SET_CONFIGURATION, 2}}},
        {"the second split is refused: the first stays split", JOIN_SPLIT, 1,
         {{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}, {SENSE_CONFIGURATION, 2}, {SET_CONFIGURATION, 2}, {SENSE_CONFIGURATION, 1}, {JOIN_SPLIT, 1}}},
    };
    for (const Case& c : cases) {
        SplitTree tree;
        tree.stub.fail(CONTROLLER_HANDLE, c.opcode, c.unit);
        const Core::OperationReturn result = tree.split({tree.uniqueIdOf(0), tree.uniqueIdOf(1)});
        EXPECT_NE(statusOf(result), Status::ATTR_VALUE_STATUS_SUCCESS) << c.what;
        EXPECT_FALSE(result.GetValueFor(Status::ATTR_NAME_SCSI_SENSE_KEY).empty()) << c.what;
        EXPECT_EQ(tree.sent(), c.sent) << c.what;
    }
}

TEST(WriteCreateSplitMirrorBackupTest, WithEveryNumberInUseNothingIsSplit)
{
    SplitTree tree;
    // Adds 4 to 31 here and 2 below. With 0, 1 and 3 from the tree that makes 32 logical drives
    // and leaves no number free.
    for (std::uint16_t n = 4; n < 32; ++n)
        tree.addLogicalDrive(n, static_cast<IMHandle>(0x5000 + n), tree.other.get());
    tree.addLogicalDrive(2, 0x5002, tree.other.get());
    const Core::OperationReturn result = tree.split({tree.uniqueIdOf(0)});
    // The operation checks for a free number itself and gives the same reason as the filter, so it
    // does not depend on the filter having been asked.
    EXPECT_EQ(statusOf(result), Status::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_OPERATION_FAILURE_REASON).c_str()),
              Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED);
    EXPECT_TRUE(tree.stub.sentWith(JOIN_SPLIT).empty());
    // Stronger than the line above: not even the first record is read, so the number is looked for
    // before a command is sent.
    EXPECT_TRUE(tree.stub.tolk.empty());
}

struct FilterCase {
    const char* what;
    // A std::function, because the lambdas made by the helpers below capture their values and
    // would not convert to a function pointer.
    std::function<void(HealthyTree&)> change;
    std::optional<std::string> reason;
};

TEST(WriteCreateSplitMirrorBackupTest, OnlyAHealthySavedMirrorOfOneKindWithRoomForItsBackupsIsOffered)
{
    // The helpers return lambdas that copy their arguments. Capturing by reference would leave
    // them dangling once the helper has returned, long before the case runs.
    const auto arrayStatus = [](const char* status) { return [status](HealthyTree& t) { publish(*t.mirror, ArrayNames::ATTR_NAME_STATUS, status); }; };
    const auto count = [](const char* value) { return [value](HealthyTree& t) { publish(*t.controller, Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, value); }; };
    const auto raids = [](const char* first, const char* second) { return [=](HealthyTree& t) { t.raids(first, second); }; };
    // The mirror holds two logical drives and so needs room for two backups: 30 + 2 = 32 just
    // fits, while 31 + 2 = 33 does not. A controller that publishes no count is treated as full.
    // RAID 1 and RAID 1+0 count as one kind, and so do their ADM forms, but the two kinds must not
    // be mixed.
    const FilterCase cases[] = {
        {"a healthy RAID 1+0 array", [](HealthyTree&) {}, std::nullopt},
        {"a spare too small still passes", arrayStatus(ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL), std::nullopt},
        {"an array status not OK", arrayStatus("ATTR_VALUE_STATUS_FAILED"), Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"an initializing logical drive names itself", arrayStatus(ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
        {"30 of 32 logical drives and two more fit", count("30"), std::nullopt},
        {"31 of 32 logical drives and two more do not", count("31"), Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED},
        {"a controller that does not tell its count", [](HealthyTree& t) { t.controller->UnpublishAttribute(Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED},
        {"a logical drive not OK", [](HealthyTree& t) { publish(*t.logicalDrivesOf(*t.mirror).at(1), Drive::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
        {"RAID 1 with RAID 1+0", raids(Drive::ATTR_VALUE_RAID_1, Drive::ATTR_VALUE_RAID_10), std::nullopt},
        {"RAID 1 ADM with RAID 1+0 ADM", raids(Drive::ATTR_VALUE_RAID_1ADM, Drive::ATTR_VALUE_RAID_10ADM), std::nullopt},
        {"RAID 1 with RAID 1 ADM", raids(Drive::ATTR_VALUE_RAID_1, Drive::ATTR_VALUE_RAID_1ADM), Reason::ATTR_VALUE_UNAVAILABLE_REASON_MIXED_RAID_LEVELS},
        {"a RAID 5 logical drive", raids(Drive::ATTR_VALUE_RAID_10, Drive::ATTR_VALUE_RAID_5),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10},
        {"a controller without rollback", [](HealthyTree& t) { flag(*t.controller, Controller::FLAG_IS_ROLLBACK_SUPPORTED, false); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED},
        {"a controller not OK", [](HealthyTree& t) { publish(*t.controller, Controller::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
         Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"data drives that are not found", [](HealthyTree& t) { for (auto& d : t.drives) t.controller->UnpublishDevice(d); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH},
    };
    for (const FilterCase& c : cases) {
        HealthyTree tree;
        c.change(tree);
        // The verdict is empty when the operation is offered, so one comparison covers both
        // outcomes.
        EXPECT_EQ(tree.verdict(tree.mirror), c.reason) << c.what;
    }
}

TEST(WriteCreateSplitMirrorBackupTest, AnArrayWithoutLogicalDrivesIsNotSavedEvenWithoutRoom)
{
    HealthyTree tree;
    // The missing count alone would give the maximum-count reason. Getting "not saved" instead
    // shows that the check for logical drives comes before the check for room.
    tree.controller->UnpublishAttribute(Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT);
    const Common::shared_ptr<Schema::Array> empty = tree.addArray(3, {{6, 7}, {}});
    // Type and status are set to good values so that neither of them can be the cause of the
    // refusal.
    publish(*empty, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA);
    publish(*empty, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
    EXPECT_EQ(tree.verdict(empty), std::optional<std::string>(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED));
}

TEST(WriteCreateSplitMirrorBackupTest, TheCapabilityNamesTheMirroredDataDrives)
{
    HealthyTree tree;
    Operations::WriteCreateSplitMirrorBackup operation;
    const Common::shared_ptr<Core::Capability> capability = operation.GetCapability(tree.mirror);
    std::vector<std::string> ids;
    // Two levels deep: the children of the capability are walked, and the devices are the children
    // of those. The order counts, since the identifiers are compared as a list.
    for (auto child = capability->BeginCapability(); child != capability->EndCapability(); ++child)
        for (auto instance = (*child)->BeginCapability(); instance != (*child)->EndCapability(); ++instance)
            ids.push_back((*instance)->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID).c_str());
    EXPECT_EQ(ids, (std::vector<std::string>{tree.uniqueIdOf(0), tree.uniqueIdOf(1), tree.uniqueIdOf(2), tree.uniqueIdOf(3)}));
}

} // namespace
