/*
 * Runs the split operation on an in-memory device tree whose stub controller records each command,
 * then compares the command list and the decoded records with what a split should send. SplitTree
 * supplies the array, its drives' unique IDs and the stub, and the fixture's split helper turns
 * IDs and extra arguments into one run. HealthyTree serves the tests that ask whether the
 * operation is offered and which choices it gives, where no command is run. The capability masks
 * are process-wide, so a test that sets them affects later ones until TearDown clears them.
 */
#include "operations/mirror/WriteSplitArray.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/SplitMirrorNames.h"
#include "tests/stovane/operations/config_maintenance/SplitTree.h"

// Splitting every mirrored logical drive of an array in two: the records sent, the new numbers,
// hiding the new volume, the refusals, and when the split is offered.
namespace {

using namespace SplitTest;

namespace Status = Interface::MAVEMod::OperationReturn;
namespace Names = Interface::ConfigMod::Array;
namespace Masks = Interface::StorageMod;
namespace Device = Interface::MAVEMod::Device;

// The value is passed on as plain text, so a test can also hand over one the operation does not
// recognise.
Core::DeviceOperation::Argument hide(const char* value)
{
    return {Core::DeviceOperation::ACTION_SET, Core::Attribute(Names::ATTR_NAME_HIDE_BACKUP_VOLUME, Core::AttributeValue(value))};
}

// Returning a std::string makes the comparisons below compare text and not pointers, as the status
// constants convert to const char*.
std::string statusOf(const Core::OperationReturn& result) { return result.GetValueFor(Status::ATTR_NAME_STATUS).c_str(); }

// The process-wide switches as a test sets them, put back after it.
class WriteSplitArrayTest : public ::testing::Test {
protected:
    // Sets both switches to false and does not restore saved values, so it can also be called by
    // hand in the middle of a test.
    void TearDown() override
    {
        Masks::GlobalCapabilityMaskClass::m_EnableZAMMasking = false;
        Masks::GlobalCapabilityMaskClass::m_EnableOfflineSupport = false;
    }

    // The IDs name the physical drives for the new volumes; any further argument, such as the hide
    // choice, travels in more.
    Core::OperationReturn split(SplitTree& tree, const std::vector<std::string>& ids, const std::vector<Core::DeviceOperation::Argument>& more = {})
    {
        return tree.split<Operations::WriteSplitArray>(ids, more);
    }
};

// The first new volume gets 2. The second gets 4, because 2 was handed out earlier in the same run
// and 3 is in use, so numbers given within a run count as taken.
TEST_F(WriteSplitArrayTest, EachLogicalDriveIsSplitIntoTheLowestFreeNumbersAndStaysVisible)
{
    SplitTree tree;
    const Core::OperationReturn result = split(tree, {tree.uniqueIdOf(0), tree.uniqueIdOf(1)});
    EXPECT_EQ(statusOf(result), Status::ATTR_VALUE_STATUS_SUCCESS);
    // One logical drive is finished before the next begins, and its current record is read just
    // before its split is sent.
    EXPECT_EQ(tree.sent(), (std::vector<Sent>{{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}, {SENSE_CONFIGURATION, 1}, {JOIN_SPLIT, 1}}))
        << "no configuration write without hiding";
    const std::vector<TolkSent> splits = tree.stub.sentWith(JOIN_SPLIT);
    // An assertion, since the checks after the loop index both entries.
    ASSERT_EQ(splits.size(), 2u);
    for (std::size_t i = 0; i < splits.size(); ++i) {
        SCOPED_TRACE(i);
        const LOGICAL_DRIVE_CONFIG record = recordOf(splits[i]);
        EXPECT_EQ(record.wOtherVolumeDriveNumber, i == 0 ? 2 : 4) << "0, 1 and 3 are in use";
        EXPECT_EQ(record.bBreakUpFlags, 1);
        EXPECT_EQ(record.wFaultToleranceMode, 0);
        EXPECT_EQ(record.wAssignedDrives, 2);
        // The drives are named in the big map alone: 0x03 has two bits set, which agrees with
        // wAssignedDrives, while the 32-bit maps stay zero.
        EXPECT_EQ(record.dwDriveAssignmentMap, 0u);
        EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x03);
        EXPECT_EQ(record.dwSpareAssignmentMap, 0u);
        EXPECT_EQ(record.pbBigSpareAssignmentMap[0], 0);
        EXPECT_EQ(record.bBIOSDisableFlag, 0) << "not hidden";
        // The signature has no fixed value to compare with; what counts is that it is not zero
        // and, as checked after the loop, that the two volumes do not share one.
        EXPECT_NE(record.dwOtherVolumeSignature, 0u);
    }
    EXPECT_NE(recordOf(splits[0]).dwOtherVolumeSignature, recordOf(splits[1]).dwOtherVolumeSignature);
}

TEST_F(WriteSplitArrayTest, HidingMarksTheSplitAndStampsTheNewVolumesRecord)
{
    // The two versions exercise both values of the flag given to setConfigModVersion: false for 4
    // and true for 15.
    for (const std::uint8_t version : {4, 15}) {
        SCOPED_TRACE(int(version));
        SplitTree tree;
        LOGICAL_DRIVE_CONFIG fresh = mirrored(2);
        fresh.bConfigModMajorVer = version;
        // Units 2 and 4 are the numbers the split will hand out, so the answers for the new
        // volumes have to be in place before it runs.
        tree.stub.answer(CONTROLLER_HANDLE, SENSE_CONFIGURATION, bytesOf(fresh), 2);
        tree.stub.answer(CONTROLLER_HANDLE, SENSE_CONFIGURATION, bytesOf(fresh), 4);
        const Core::OperationReturn result = split(tree, {tree.uniqueIdOf(0), tree.uniqueIdOf(1)}, {hide(Names::ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE)});
        EXPECT_EQ(statusOf(result), Status::ATTR_VALUE_STATUS_SUCCESS);
        // Hiding adds a read and a write for the new number directly after each split, before the
        // next logical drive is touched.
        EXPECT_EQ(tree.sent(), (std::vector<Sent>{{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}, {SENSE_CONFIGURATION, 2}, {SET_CONFIGURATION, 2},
                                                  {SENSE_CONFIGURATION, 1}, {JOIN_SPLIT, 1}, {SENSE_CONFIGURATION, 4}, {SET_CONFIGURATION, 4}}));
        // The split record itself already carries the hide bit; the mask leaves the other bits of
        // the flag unchecked.
        EXPECT_EQ(recordOf(tree.stub.sentWith(JOIN_SPLIT)[0]).bBIOSDisableFlag & 0x02, 0x02);
        const LOGICAL_DRIVE_CONFIG stamped = recordOf(tree.stub.sentWith(SET_CONFIGURATION)[0]);
        // Starting from the record the stub returned and applying only the version stamp means
        // that any other changed byte makes the comparison below fail.
        LOGICAL_DRIVE_CONFIG expected = fresh;
        Schema::LogicalDrive::setConfigModVersion(*tree.mirror, expected, version == 15);
        EXPECT_EQ(std::memcmp(&stamped, &expected, sizeof expected), 0) << "the re-read record with its version stamped, nothing else";
        EXPECT_EQ(stamped.bLogicalDriveProperty & 0x02, 0) << "a split is no backup";
    }
}

// An unrecognised value is not an argument error: the split succeeds as it does for FALSE, with
// the disable flag 0 and no configuration write.
TEST_F(WriteSplitArrayTest, AnyOtherHideValueLeavesTheVolumeVisible)
{
    for (const char* value : {Names::ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE, "ATTR_VALUE_HIDE_BACKUP_VOLUME_true"}) {
        SplitTree tree;
        EXPECT_EQ(statusOf(split(tree, {tree.uniqueIdOf(0), tree.uniqueIdOf(1)}, {hide(value)})), Status::ATTR_VALUE_STATUS_SUCCESS);
        EXPECT_TRUE(tree.stub.sentWith(SET_CONFIGURATION).empty()) << value;
        EXPECT_EQ(recordOf(tree.stub.sentWith(JOIN_SPLIT).at(0)).bBIOSDisableFlag, 0) << value;
    }
}

// With three copies, taking one away leaves two, so the remaining volume stays mirrored with mode
// 2, where the split in the first test ends with mode 0.
TEST_F(WriteSplitArrayTest, AThreeWayMirrorKeepsTwoWayMirroring)
{
    SplitTree tree(6);
    split(tree, {tree.uniqueIdOf(0), tree.uniqueIdOf(1)});
    // The result of the split is dropped, so this assertion is what protects the index on the next
    // line.
    ASSERT_FALSE(tree.stub.sentWith(JOIN_SPLIT).empty());
    EXPECT_EQ(recordOf(tree.stub.sentWith(JOIN_SPLIT)[0]).wFaultToleranceMode, 2);
}

// With 256 possible drives each map takes 32 bytes. The payload is therefore the 512-byte record
// followed by 64 bytes: the drive map at 512 and the spare map at 544. The maps inside the record
// stay zero.
TEST_F(WriteSplitArrayTest, ALargeControllerGetsTheDrivesAtTheExtendedPlaces)
{
    SplitTree tree(2, 256);
    ASSERT_EQ(statusOf(split(tree, {tree.uniqueIdOf(0), tree.uniqueIdOf(1)})), Status::ATTR_VALUE_STATUS_SUCCESS);
    const TolkSent sent = tree.stub.sentWith(JOIN_SPLIT).at(0);
    // Must hold before bytes 512 and 544 are read below.
    ASSERT_EQ(sent.data.size(), 512u + 64u);
    const LOGICAL_DRIVE_CONFIG record = recordOf(sent);
    EXPECT_EQ(record.dwDriveAssignmentMap, 0u);
    EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0);
    EXPECT_EQ(record.dwSpareAssignmentMap, 0u);
    EXPECT_EQ(sent.data[512], 0x03) << "the named drives in the extended drive map";
    EXPECT_EQ(sent.data[512 + 32], 0) << "no spares in the extended spare map";
}

// The checks come before the first command, so a refused run leaves the controller untouched; even
// the read of a record is absent.
TEST_F(WriteSplitArrayTest, RefusedArgumentsAndAFullControllerSendNothing)
{
    struct Case {
        const char* what;
        std::function<void(SplitTree&)> change;
        // A function and not a list, because the unique IDs are known only once the tree of the
        // case has been built.
        std::function<std::vector<std::string>(SplitTree&)> ids;
        const char* status;
        // Null where the failure is not tied to an argument; the argument name is then not
        // checked.
        const char* detail;
    };
    const auto both = [](SplitTree& t) { return std::vector<std::string>{t.uniqueIdOf(0), t.uniqueIdOf(1)}; };
    const auto none = [](SplitTree&) {};
    const Case cases[] = {
        {"no drive named", none, [](SplitTree&) { return std::vector<std::string>{}; }, Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Device::ATTR_NAME_UNIQUE_ID},
        {"a drive that is not found", none, [](SplitTree& t) { return std::vector<std::string>{t.uniqueIdOf(0), "NOWHERE"}; },
         Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Device::ATTR_NAME_UNIQUE_ID},
        {"no free logical-drive number",
         [](SplitTree& t) {
             // The tree already uses 0, 1 and 3. Adding 2 and 4 to 31 takes all 32 numbers. They
             // go to the other array, so the one being split keeps its own two logical drives.
             t.addLogicalDrive(2, 0x5002, t.other.get());
             for (std::uint16_t n = 4; n < 32; ++n)
                 t.addLogicalDrive(n, static_cast<IMHandle>(0x5000 + n), t.other.get());
         },
         both, Status::ATTR_VALUE_STATUS_FAILURE, nullptr},
        {"one free logical-drive number for two volumes",
         [](SplitTree& t) {
             // Stops at 30, so 31 alone stays free. Two volumes need two numbers, and the run is
             // refused as a whole instead of splitting the first and failing on the second.
             t.addLogicalDrive(2, 0x5002, t.other.get());
             for (std::uint16_t n = 4; n < 31; ++n)
                 t.addLogicalDrive(n, static_cast<IMHandle>(0x5000 + n), t.other.get());
         },
         both, Status::ATTR_VALUE_STATUS_FAILURE, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplitTree tree;
        c.change(tree);
        const Core::OperationReturn result = split(tree, c.ids(tree));
        EXPECT_EQ(statusOf(result), c.status);
        if (c.detail != nullptr) {
            EXPECT_EQ(std::string(result.GetValueFor(Status::ATTR_NAME_ARGUMENT_NAME).c_str()), c.detail);
        }
        EXPECT_TRUE(tree.stub.tolk.empty());
    }
}

// The first volume's split and hide stay in place: no command follows the failure to undo them.
TEST_F(WriteSplitArrayTest, AFailedSplitEndsTheWalkAndKeepsTheFirst)
{
    SplitTree tree;
    // Only the split of logical drive 1 fails, so the work on logical drive 0 completes first.
    tree.stub.fail(CONTROLLER_HANDLE, JOIN_SPLIT, 1);
    const Core::OperationReturn result = split(tree, {tree.uniqueIdOf(0), tree.uniqueIdOf(1)}, {hide(Names::ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE)});
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(tree.sent(), (std::vector<Sent>{{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}, {SENSE_CONFIGURATION, 2}, {SET_CONFIGURATION, 2},
                                              {SENSE_CONFIGURATION, 1}, {JOIN_SPLIT, 1}}))
        << "a failed split skips its hide step";
}

TEST_F(WriteSplitArrayTest, OfferedOnAHealthySavedMirrorThatCanSplitOnline)
{
    struct Case {
        const char* what;
        std::function<void(HealthyTree&)> change;
        // No value means the operation is offered.
        std::optional<std::string> reason;
    };
    // Each refusing entry breaks one condition of an otherwise healthy tree, so the expected
    // reason can be traced to that condition.
    const Case cases[] = {
        {"a healthy RAID 1+0 array", [](HealthyTree&) {}, std::nullopt},
        {"without rollback, which a split does not need", [](HealthyTree& t) { flag(*t.controller, Controller::FLAG_IS_ROLLBACK_SUPPORTED, false); },
         std::nullopt},
        {"split mirrors not enabled", [](HealthyTree& t) { flag(*t.controller, Controller::FLAG_SPLIT_MIRROR_ENABLED, false); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPLIT_MIRROR_NOT_SUPPORTED},
        {"masked online splitting without offline support", [](HealthyTree&) { Masks::GlobalCapabilityMaskClass::m_EnableZAMMasking = true; },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED},
        {"masked online splitting with offline support",
         [](HealthyTree&) {
             // Masking alone withdraws the operation, as the entry before shows; offline support
             // brings it back, so both switches are needed here.
             Masks::GlobalCapabilityMaskClass::m_EnableZAMMasking = true;
             Masks::GlobalCapabilityMaskClass::m_EnableOfflineSupport = true;
         },
         std::nullopt},
        {"an initializing logical drive", [](HealthyTree& t) { publish(*t.mirror, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
        {"no room for the new logical drives", [](HealthyTree& t) { publish(*t.controller, Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT, "31"); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED},
        {"a RAID 5 logical drive", [](HealthyTree& t) { t.raids(Drive::ATTR_VALUE_RAID_10, Drive::ATTR_VALUE_RAID_5); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_1_OR_RAID_10},
        {"data drives that are not found", [](HealthyTree& t) { for (auto& d : t.drives) t.controller->UnpublishDevice(d); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_MIRROR_DRIVE_PAIRS_DO_NOT_MATCH},
    };
    for (const Case& c : cases) {
        // A new tree for each case, so that a cleared flag or an unpublished drive does not carry
        // over.
        HealthyTree tree;
        c.change(tree);
        EXPECT_EQ(tree.verdict<Operations::WriteSplitArray>(tree.mirror), c.reason) << c.what;
        // The fixture calls this only after the whole test, but the masks outlive the tree.
        // Without the call here, masking switched on by one case would still be on for the cases
        // after it.
        TearDown();
    }
}

// The hide choice follows the drive choices, its default set by the offline switch.
TEST_F(WriteSplitArrayTest, TheCapabilityOffersTheDrivesAndTheHideChoice)
{
    for (const bool offline : {false, true}) {
        // Set before GetCapability, which is where the default is chosen.
        Masks::GlobalCapabilityMaskClass::m_EnableOfflineSupport = offline;
        HealthyTree tree;
        Operations::WriteSplitArray operation;
        const Common::shared_ptr<Core::Capability> capability = operation.GetCapability(tree.mirror);
        Common::shared_ptr<Core::Capability> last;
        // Walks to the end to keep the final child, which pins the hide choice as the last one
        // offered.
        for (auto child = capability->BeginCapability(); child != capability->EndCapability(); ++child)
            last = *child;
        ASSERT_TRUE(last);
        EXPECT_EQ(std::string(last->GetValueFor(Interface::MAVEMod::Capability::ATTR_NAME_ATTRIBUTE_NAME).c_str()), Names::ATTR_NAME_HIDE_BACKUP_VOLUME);
        // Each pair holds an offered value and whether it carries the default marker.
        std::vector<std::pair<std::string, bool>> values;
        for (auto instance = last->BeginCapability(); instance != last->EndCapability(); ++instance)
            values.emplace_back((*instance)->GetValueFor(Names::ATTR_NAME_HIDE_BACKUP_VOLUME).c_str(),
                                (*instance)->HasAttribute(Interface::MAVEMod::Capability::ATTR_NAME_DEFAULT_VALUE));
        // Exactly one value is the default: TRUE without offline support, FALSE with it. The order
        // of the two values stays the same.
        EXPECT_EQ(values, (std::vector<std::pair<std::string, bool>>{{Names::ATTR_VALUE_HIDE_BACKUP_VOLUME_FALSE, offline},
                                                                     {Names::ATTR_VALUE_HIDE_BACKUP_VOLUME_TRUE, !offline}}));
    }
}

// Once the drives are unpublished there is nothing to choose from, and the capability has no
// children at all, so the hide choice is not offered on its own.
TEST_F(WriteSplitArrayTest, WithoutDriveChoicesThereIsNoHideChoice)
{
    HealthyTree tree;
    for (auto& d : tree.drives)
        tree.controller->UnpublishDevice(d);
    Operations::WriteSplitArray operation;
    const Common::shared_ptr<Core::Capability> capability = operation.GetCapability(tree.mirror);
    EXPECT_EQ(capability->BeginCapability(), capability->EndCapability());
}

} // namespace
