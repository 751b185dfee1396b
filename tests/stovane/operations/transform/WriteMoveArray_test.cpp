/*
 * Exercises the array move operation against a simulated controller tree, from the decision to
 * offer it down to the records it writes. MoveTree builds the tree and wraps the operation's three
 * faces: the filter's answer, the offered drive choices and a performed move. Tests change
 * published attributes first and then run one of these, since the operation judges the tree as it
 * stands at that moment. The stub's log of sent commands shows how far a request got, so many
 * tests check the log as well as the returned status. Table-driven tests build a new tree for each
 * row so that no change carries over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "TransformTree.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/transform/WriteMoveArray.h"

// Moving an array onto other drives: where it is offered and why not, which drives it
// offers, what each named drive is checked for, and the configuration it commits.
namespace {

using namespace TransformTest;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace CommonReason = Interface::MAVEMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace Failure = Interface::ConfigMod::Array;
using Mask = Interface::StorageMod::GlobalCapabilityMaskClass;

// Inherits the base constructors so that a test can also choose the controller's drive limit and
// the array's own drives, as the drive map test does.
struct MoveTree : TransformTree {
    using TransformTree::TransformTree;

    std::string reason()
    {
        // Applies the filter alone, without building a capability, so the tests see the text of
        // the first check that objects, or AVAILABLE when none does.
        Operations::WriteMoveArray operation;
        return answerOf(operation.GetFilter()->Apply(array));
    }

    // Returns either the rendered choices or, when the root carries an unavailable reason, that
    // reason. One expected string can therefore cover both outcomes in a table.
    std::string offered()
    {
        Operations::WriteMoveArray operation;
        const CapabilityPtr root = operation.GetCapability(array);
        const std::string reasonText = root->GetValueFor(CommonReason::ATTR_NAME_UNAVAILABLE_REASON).c_str();
        return reasonText.empty() ? render(root) : reasonText;
    }

    // Names the drives with set-action unique-id arguments, then any other arguments.
    Core::OperationReturn move(const std::vector<std::string>& uniqueIds, const std::vector<Core::DeviceOperation::Argument>& more = {})
    {
        auto* operation = new Operations::WriteMoveArray;
        // Adds one argument per entry, in the given order and with repeats kept, so a test can
        // name a drive twice or pass none at all.
        for (const std::string& id : uniqueIds) {
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::Attribute(Common::string(DeviceNames::ATTR_NAME_UNIQUE_ID), Core::AttributeValue(Common::string(id.c_str())))));
        }
        for (const auto& argument : more)
            operation->SetArgument(argument);
        return ReadsTest::perform(*array, operation);
    }

    // The index matches the number in the drive's unique id for the drives used here: changing
    // index 4 affects what is offered as PD4.
    void setDrive(std::size_t index, const char* name, const char* value) { publish(*drives.at(index), name, value); }
};

// Each row breaks one condition, and some rows break two to pin the order of the checks. The order
// matters because only one reason is reported: an array with no logical drives answers UNKNOWN
// even when its status is also bad.
TEST(MoveArrayFilter, TheFirstFailingTestGivesTheReason)
{
    using Change = std::function<void(MoveTree&)>;
    // The returned lambda keeps the two pointers, not copies of the text, so they must outlive the
    // table. The attribute constants passed here do.
    const auto onArray = [](const char* name, const char* value) {
        return [name, value](MoveTree& test) { publish(*test.array, name, value); };
    };
    const auto failLogicalDrive = [](MoveTree& test) {
        publish(*test.logicalDrive, DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED);
    };
    const struct {
        const char* what;
        Change change;
        std::string expected;
    } cases[] = {
        {"a healthy array", [](MoveTree&) {}, AVAILABLE},
        {"a cache array", onArray(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a controller with a cache logical drive",
         [](MoveTree& test) { publish(*test.controller, ControllerNames::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT, "2"); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE},
        {"no logical drive in the map, the array not OK",
         [](MoveTree& test) {
             // Replaces the tree's array with one that has no logical drives, then fails its
             // status too. The expected UNKNOWN shows that the empty logical drive map is noticed
             // before the array status.
             test.array = test.addArray(1, {6, 7}, {});
             publish(*test.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_FAILED);
         },
         CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN},
        {"a controller not OK",
         [](MoveTree& test) { publish(*test.controller, ControllerNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
         StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK},
        {"a transforming array", onArray(ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE),
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING},
        {"a failed controller cache",
         [](MoveTree& test) { publish(*test.controller, ControllerNames::ATTR_NAME_CACHE_STATUS, "ATTR_VALUE_CACHE_STATUS_FAILED"); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK},
        {"a spare too small", onArray(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL), AVAILABLE},
        {"an array without status", [](MoveTree& test) { test.array->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"an array not OK holding a failed logical drive",
         [failLogicalDrive](MoveTree& test) {
             // Both faults are present at once. The array status reason must win, so the failed
             // logical drive is looked at later; the row with only the logical drive failed shows
             // its own reason.
             publish(*test.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_FAILED);
             failLogicalDrive(test);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"no expansion engine",
         [](MoveTree& test) { test.controller->UnpublishPrivateAttribute(Common::string(ControllerNames::ATTR_NAME_ACE_SUPPORTED)); },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED},
        {"the expansion engine published, not private",
         [](MoveTree& test) {
             // Moves the attribute from the private to the public set with a supporting value. The
             // filter must still refuse, which proves that it reads only the private one.
             test.controller->UnpublishPrivateAttribute(Common::string(ControllerNames::ATTR_NAME_ACE_SUPPORTED));
             publish(*test.controller, ControllerNames::ATTR_NAME_ACE_SUPPORTED, ControllerNames::ATTR_VALUE_ACE_SUPPORTED_TRUE);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED},
        {"the expansion engine not supported",
         [](MoveTree& test) {
             publishPrivate(*test.controller, ControllerNames::ATTR_NAME_ACE_SUPPORTED, ControllerNames::ATTR_VALUE_ACE_SUPPORTED_FALSE);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED},
        {"a failed logical drive", failLogicalDrive, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE},
        {"no drive to move to",
         [](MoveTree& test) {
             // Rules out the two candidates in different ways: drive 4 by its interface, drive 5
             // by no longer being unassigned. With either one left, the move would still be
             // available.
             test.setDrive(4, PhysicalNames::ATTR_NAME_INTERFACE, "SATA");
             test.setDrive(5, PhysicalNames::ATTR_NAME_DRIVE_TYPE, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_SPARE);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        // A new tree per row, because the changes unpublish attributes and swap the array, which
        // would spoil later rows.
        MoveTree fresh;
        item.change(fresh);
        EXPECT_EQ(fresh.reason(), item.expected);
        EXPECT_TRUE(fresh.stub.tolk.empty()) << "the filter sends nothing";
    }
}

TEST(MoveArrayCapability, TheOwnDrivesAreCurrentAndTheFittingUnassignedOnesFollow)
{
    // In the rendered text the own drives carry the marks after their names and the unassigned
    // ones do not. The range 4..4 says that exactly as many drives must be chosen as the array has
    // now.
    MoveTree test;
    EXPECT_EQ(test.offered(), "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD1*= PD2*= PD3*= PD4 PD5}");
}

// The default array uses 100 blocks per drive, and a candidate needs 32 more than that. So 132
// total blocks qualify and 131 do not. A missing block count must be treated as too small;
// subtracting 32 from an unsigned zero would otherwise give an enormous size.
TEST(MoveArrayCapability, WhichDrivesQualify)
{
    using Change = std::function<void(MoveTree&)>;
    const struct {
        const char* what;
        Change change;
        std::string expected;
    } cases[] = {
        {"a drive exactly as large as the need",
         [](MoveTree& test) { test.setDrive(4, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "132"); },
         "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD1*= PD2*= PD3*= PD4 PD5}"},
        {"a drive one block short",
         [](MoveTree& test) { test.setDrive(4, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "131"); },
         "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD1*= PD2*= PD3*= PD5}"},
        {"an own drive too small and of another type is still offered",
         [](MoveTree& test) {
             // Size and type are tested only for drives joining the array. A drive already in it
             // stays on offer with 10 blocks and a spare type.
             test.setDrive(0, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "10");
             test.setDrive(0, PhysicalNames::ATTR_NAME_DRIVE_TYPE, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_SPARE);
         },
         "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD1*= PD2*= PD3*= PD4 PD5}"},
        {"an erasing own drive and an erased unassigned one are skipped",
         [](MoveTree& test) {
             // The erase states are the exception that also removes an own drive. The range stays
             // 4..4 although only three own drives are listed, so it follows the array's drive
             // count and not the length of the list.
             test.setDrive(1, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
             test.setDrive(4, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_ERASE_COMPLETED);
         },
         "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD2*= PD3*= PD5}"},
        {"a failed drive is not excluded",
         [](MoveTree& test) { test.setDrive(4, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_FAILED); },
         "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD1*= PD2*= PD3*= PD4 PD5}"},
        {"predictive failure without predictive spare rebuild",
         [](MoveTree& test) { test.setDrive(4, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE); },
         "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD1*= PD2*= PD3*= PD4 PD5}"},
        {"predictive failure with predictive spare rebuild",
         [](MoveTree& test) {
             // Both conditions are needed to exclude the drive: the row before has the same status
             // without the controller setting, and there the drive is still offered.
             test.setDrive(4, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
             publishPrivate(*test.controller, ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                            ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
         },
         "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD1*= PD2*= PD3*= PD5}"},
        {"a drive without a block count does not wrap round to a huge size",
         [](MoveTree& test) { test.drives.at(4)->UnpublishAttribute(PhysicalNames::ATTR_NAME_TOTAL_BLOCKS); },
         "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD1*= PD2*= PD3*= PD5}"},
        {"a drive of another interface",
         [](MoveTree& test) { test.setDrive(5, PhysicalNames::ATTR_NAME_INTERFACE, "SATA"); },
         "ATTR_NAME_UNIQUE_ID{4..4 PD0*= PD1*= PD2*= PD3*= PD4}"},
        {"no unassigned drive fits, though the own ones would",
         [](MoveTree& test) {
             // 100 blocks equal the used space but leave only 68 after the 32 are taken off, so
             // drive 4 is too small. Drive 5 is a data drive. With no new drive left the whole
             // operation is unavailable, even though the four own drives could still be named.
             test.setDrive(4, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "100");
             test.setDrive(5, PhysicalNames::ATTR_NAME_DRIVE_TYPE, PhysicalNames::ATTR_VALUE_DRIVE_TYPE_DATA);
         },
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE},
        {"an array without logical drives needs nothing",
         [](MoveTree& test) {
             // An array without logical drives uses 0 blocks, so the limit falls to the 32 blocks
             // alone and drive 4 meets it exactly. The range becomes 1..1 because this array has
             // one drive.
             test.array = test.addArray(1, {6}, {});
             test.setDrive(4, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "32");
         },
         "ATTR_NAME_UNIQUE_ID{1..1 PD4 PD5}"},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        MoveTree fresh;
        item.change(fresh);
        EXPECT_EQ(fresh.offered(), item.expected);
    }
}

// The need is offset plus length of the logical drive with the highest offset, and zero without
// logical drives. It is not the maximum of all ends, so the order of offsets decides the result.
TEST(ArrayUsedBlocksPerDrive, TheLastLogicalDriveEndsTheNeed)
{
    MoveTree test;
    EXPECT_EQ(Operations::arrayUsedBlocksPerDrive(test.array), 100U);
    // The arguments are the number, the offset and the blocks per drive. This one ends at 300 + 50
    // = 350. The next ends at 200 + 500 = 700 but starts lower, so it does not count.
    test.addLogicalDrive(1, 300, 50);
    test.addLogicalDrive(2, 200, 500);
    EXPECT_EQ(Operations::arrayUsedBlocksPerDrive(test.array), 350U) << "the highest offset wins, not the farthest end";
    // Shares offset 300 with logical drive 1 and is found later, so the result drops from 350 to
    // 300 + 20 = 320.
    test.addLogicalDrive(3, 300, 20);
    EXPECT_EQ(Operations::arrayUsedBlocksPerDrive(test.array), 320U) << "of equal offsets the later one found";
    EXPECT_EQ(Operations::arrayUsedBlocksPerDrive(test.addArray(1, {6}, {})), 0U);
}

// Gives every TEST_F its own tree and lets the test bodies call the MoveTree members directly.
// Tests that need several trees, or special constructor arguments, create MoveTree objects
// themselves.
class MoveArray : public ::testing::Test, protected MoveTree {};

TEST_F(MoveArray, OntoTwoNewDrivesEveryRecordIsRewrittenOnTheNewSet)
{
    // Keeps two of the old drives and brings in two new ones. The drive count stays at four, so
    // the single logical drive still takes 100 blocks on each.
    const Core::OperationReturn result = move({"PD0", "PD1", "PD4", "PD5"});
    ASSERT_TRUE(result.IsSuccess()) << result.GetValueFor(Result::ATTR_NAME_STATUS).c_str();
    const std::vector<ReadsTest::TolkSent> sent = writes();
    // Has to be an ASSERT, because the next line indexes the first write.
    ASSERT_EQ(sent.size(), 1U);
    const LOGICAL_DRIVE_CONFIG record = recordOf(sent[0]);
    EXPECT_EQ(record.dwBlocksPerDrive, 100U);
    EXPECT_EQ(record.dwSignature, 0x5AFE0000U);
}

TEST_F(MoveArray, TheOwnDrivesInAnyOrderCommitTheSameDrives)
{
    // Names the current drives in reverse. This is accepted as a move and still writes a record,
    // with the same four drives assigned.
    EXPECT_TRUE(move({"PD3", "PD2", "PD1", "PD0"}).IsSuccess());
    ASSERT_EQ(writes().size(), 1U);
    EXPECT_EQ(recordOf(writes()[0]).wAssignedDrives, 4);
}

// Two kinds of refusal are told apart. A name that does not lead to a physical drive makes the
// argument invalid and reports which argument; a readable but unsuitable set is a failure with a
// reason.
TEST_F(MoveArray, RefusalsStopBeforeThePlanner)
{
    const auto setArgument = [](Core::DeviceOperation::EnAction action, const char* name, const char* value) {
        return Core::DeviceOperation::Argument(action, Core::Attribute(Common::string(name), Core::AttributeValue(value)));
    };
    // The set must hold exactly four different drives. Naming PD4 twice leaves three, which is
    // refused like naming three. In the last row neither entry counts as a named drive, one having
    // the add action and the other a different attribute, so the set is empty.
    const struct {
        const char* what;
        std::function<void(MoveTree&)> change;
        std::vector<std::string> named;
        std::vector<Core::DeviceOperation::Argument> more;
        const char* status;
        // Names the attribute that carries the detail, since an invalid argument and a failure
        // report theirs under different names.
        const char* detailName;
        const char* detail;
    } cases[] = {
        {"an unknown drive", [](MoveTree&) {}, {"PD0", "PD9", "PD4", "PD5"}, {}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
         Result::ATTR_NAME_ARGUMENT_NAME, DeviceNames::ATTR_NAME_UNIQUE_ID},
        {"a device that is not a physical drive", [](MoveTree& test) {
             // Gives the logical drive a unique id so that a device with that id does exist. The
             // refusal then rests on its kind and not on a failed lookup.
             publish(*test.logicalDrive, DeviceNames::ATTR_NAME_UNIQUE_ID, "LD0");
         }, {"PD0", "PD1", "PD4", "LD0"}, {}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Result::ATTR_NAME_ARGUMENT_NAME,
         DeviceNames::ATTR_NAME_UNIQUE_ID},
        {"a new drive one block short",
         [](MoveTree& test) { test.setDrive(4, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "131"); }, {"PD0", "PD1", "PD4", "PD5"}, {},
         Result::ATTR_VALUE_STATUS_FAILURE, Result::ATTR_NAME_OPERATION_FAILURE_REASON,
         Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL},
        {"too few drives", [](MoveTree&) {}, {"PD0", "PD1", "PD4"}, {}, Result::ATTR_VALUE_STATUS_FAILURE,
         Result::ATTR_NAME_OPERATION_FAILURE_REASON, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"a drive named twice", [](MoveTree&) {}, {"PD0", "PD1", "PD4", "PD4"}, {}, Result::ATTR_VALUE_STATUS_FAILURE,
         Result::ATTR_NAME_OPERATION_FAILURE_REASON, Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
        {"no drive named, other entries ignored", [](MoveTree&) {}, {},
         {setArgument(Core::DeviceOperation::ACTION_ADD, DeviceNames::ATTR_NAME_UNIQUE_ID, "PD4"),
          setArgument(Core::DeviceOperation::ACTION_SET, DeviceNames::ATTR_NAME_TYPE, "PD5")},
         Result::ATTR_VALUE_STATUS_FAILURE, Result::ATTR_NAME_OPERATION_FAILURE_REASON,
         Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        MoveTree fresh;
        item.change(fresh);
        const Core::OperationReturn result = fresh.move(item.named, item.more);
        EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), item.status);
        EXPECT_EQ(result.GetValueFor(item.detailName), item.detail);
        // Checks the whole command log, not just the writes, so a refusal that came only after
        // reading from the controller would fail here.
        EXPECT_TRUE(fresh.stub.tolk.empty()) << "nothing is read or written";
    }
}

TEST_F(MoveArray, AnOwnDriveIsNeverRefusedForSize)
{
    // 50 blocks are far below the 132 that a new drive would need, yet the move succeeds because
    // the drive is already in the array.
    setDrive(0, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "50");
    EXPECT_TRUE(move({"PD0", "PD1", "PD2", "PD3"}).IsSuccess());
}

TEST_F(MoveArray, APlanThatDoesNotFitTheSmallestNewDriveSendsNothing)
{
    // Starts at block 100 and takes 800, which raises the need to 900 blocks per drive.
    addLogicalDrive(1, 100, 800);
    setDrive(4, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "0");
    setDrive(5, PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "500");
    const Core::OperationReturn result = move({"PD0", "PD1", "PD4", "PD5"});
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE)
        << "drive 4 reads 0 usable blocks and escapes the size test, so the planner must refuse";
    EXPECT_TRUE(writes().empty());
}

TEST_F(MoveArray, AFailedWriteStopsTheCommit)
{
    // A second logical drive gives the commit two records to write. With only one, a count of one
    // write would not show that the commit stopped.
    addLogicalDrive(1, 100, 100);
    // The failing write is itself logged, so the expected count below is one and not zero.
    stub.fail(ReadsTest::CONTROLLER_HANDLE, CHANGE_CONFIGURATION);
    const Core::OperationReturn result = move({"PD0", "PD1", "PD4", "PD5"});
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(writes().size(), 1U) << "nothing is sent after the first failure";
}

TEST(MoveArrayAlignment, NativeBlockSizesWidenTheAlignmentOnlyWithAlignmentSupport)
{
    for (const bool support : {false, true}) {
        SCOPED_TRACE(support);
        // The mask is static and shared by all tests in the process, so it is set just for this
        // move.
        Mask::m_EnableLDAlignmentSupport = support;
        MoveTree test;
        // 512 bytes are one block, so the array's own alignment moves nothing. Any shift in the
        // offset must come from the 4096-byte native block size published on drive 4.
        publish(*test.array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE, "512");
        test.addLogicalDrive(1, 100, 100);
        publish(*test.drives.at(4), PhysicalNames::ATTR_NAME_NATIVE_BLOCK_SIZE, "4096");
        const Core::OperationReturn result = test.move({"PD0", "PD1", "PD4", "PD5"});
        // Reset before the first ASSERT: a failing ASSERT leaves the test at once and would keep
        // the support switched on for later tests.
        Mask::m_EnableLDAlignmentSupport = false;
        ASSERT_TRUE(result.IsSuccess());
        const std::vector<ReadsTest::TolkSent> sent = test.writes();
        ASSERT_EQ(sent.size(), 2U);
        // Looks the record up by the logical drive number in the low 16 bits of the unit, so the
        // test does not depend on the order of the writes.
        const auto second = std::find_if(sent.begin(), sent.end(), [](const ReadsTest::TolkSent& write) { return (write.unit & 0xFFFF) == 1; });
        ASSERT_NE(second, sent.end());
        // The first logical drive ends at block 108. Without support the second starts right
        // there; with support 108 is rounded up to the next multiple of 8, which is 14 * 8 = 112.
        EXPECT_EQ(TransformTree::recordOf(*second).dwDataOffset, support ? 112U : 108U)
            << "drive 0 takes 108 blocks once laid out again; 4096 bytes are 8 blocks";
    }
}

// A drive number beyond the map's range is not counted. With a limit of 128, drive 200 drops out
// and only three of the four named drives remain, which gives the wrong-number failure.
TEST(MoveArrayMaps, TheNewDriveMapIsSizedForTheController)
{
    const struct {
        std::uint16_t maxPhysicalDrives;
        bool counted;
    } cases[] = {{128, false}, {256, true}};
    for (const auto& item : cases) {
        SCOPED_TRACE(item.maxPhysicalDrives);
        MoveTree test(item.maxPhysicalDrives, {0, 1, 2, 3});
        test.addDrive(200, Schema::PhysicalDrive::DRIVE_TYPE_UNASSIGNED);
        const Core::OperationReturn result = test.move({"PD0", "PD1", "PD4", "PD200"});
        // Compares two truth values: the reason must appear exactly when the drive is not counted.
        // For the 256-drive controller this shows only that this reason is absent, not that the
        // move succeeds.
        EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_OPERATION_FAILURE_REASON) ==
                      Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS,
                  !item.counted)
            << "drive 200 has a bit only in the 32-byte map of a 256-drive controller";
    }
}

TEST(MoveArrayClass, NameTypeAndTheDevicesItVisits)
{
    Operations::WriteMoveArray operation;
    EXPECT_EQ(operation.GetName(), "OPERATION_WRITE_MOVE_ARRAY");
    EXPECT_EQ(operation.GetType(), 1);
    // Each call must hand out a separate filter object. Both temporaries live until the end of the
    // full expression, so the addresses cannot match through reuse of freed memory.
    EXPECT_NE(operation.GetFilter().get(), operation.GetFilter().get());

    MoveTree test;
    // Performing on a logical drive instead of an array must end as not reachable, with nothing
    // sent to the controller.
    const Core::OperationReturn onLogicalDrive = ReadsTest::perform(*test.logicalDrive, new Operations::WriteMoveArray);
    EXPECT_EQ(onLogicalDrive.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_PERFORM_NOT_REACHABLE);
    EXPECT_TRUE(test.stub.tolk.empty());
}

}  // namespace
