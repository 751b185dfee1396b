/*
 * Runs the move of a logical drive against a stubbed controller and checks the result, the
 * commands sent and the state of both arrays. A test builds a list of arguments, move() sets them
 * on a new operation and performs it on the drive. For an existing array the target is committed
 * first, and the source follows only when drives behind the moved one have to close up. The tests
 * with a failing stub pin down what stays unchanged when either commit fails. Moves onto a new
 * array first turn the named unassigned drives into an array and then meet the same check of the
 * target's status.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/StorageCreationNames.h"
#include "interface/TransformMoveNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/WriteMoveLogicalDrive.h"
#include "tests/stovane/operations/transform/MoveTree.h"

namespace {

using namespace TransformTest;
using Operations::VirtualArray;
using Operations::VirtualArrayFactory;

namespace DeviceNames = Interface::MAVEMod::Device;
namespace Failure = Interface::ConfigMod::Array;
namespace MoveNames = Interface::ConfigMod::LogicalDrive;

struct MoveArgument {
    const char* name;
    // Owned text, because unique ids are read from the tree while the test runs.
    std::string value;
};

// Sets the arguments in the given order. A name may occur more than once: a new array is described
// by one unique id argument per drive.
Core::OperationReturn move(Schema::LogicalDrive& drive, const std::vector<MoveArgument>& arguments)
{
    Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteMoveLogicalDrive);
    for (const MoveArgument& argument : arguments)
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::Attribute(Common::string(argument.name), Core::AttributeValue(Common::string(argument.value.c_str())))));
    return drive.PerformOperation(operation);
}

std::string uniqueIdOf(const Core::Device& device)
{
    return device.GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID).c_str();
}

// The two arguments a move onto an existing array needs; the id may also be that of another kind
// of device, as one refusal case does.
std::vector<MoveArgument> ontoExisting(const Core::Device& array)
{
    return {{MoveNames::ATTR_NAME_MOVE_TYPE, MoveNames::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY},
            {DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueIdOf(array)}};
}

struct MoveOperation : ::testing::Test, MoveTree {};

// Refusals before anything is planned: the result names the argument or the failure, and
// nothing reaches the controller.
struct Refusal {
    const char* name;
    // A function rather than a ready list, because the ids exist only once the fixture has built
    // the tree, and because a row may change the tree before the move.
    std::vector<MoveArgument> (*arguments)(MoveOperation& tree);
    const char* status;
    // The result attribute that says what was wrong: the argument name for a missing or invalid
    // argument, the failure reason when the target itself is refused.
    const char* attribute;
    const char* value;
};

void PrintTo(const Refusal& c, std::ostream* out) { *out << c.name; }

const Refusal REFUSALS[] = {
    {"NoArgumentNamesTheMoveType", [](MoveOperation&) { return std::vector<MoveArgument>{}; },
     ResultNames::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ResultNames::ATTR_NAME_ARGUMENT_NAME, MoveNames::ATTR_NAME_MOVE_TYPE},
    {"NoTarget",
     [](MoveOperation&) { return std::vector<MoveArgument>{{MoveNames::ATTR_NAME_MOVE_TYPE, MoveNames::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY}}; },
     ResultNames::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ResultNames::ATTR_NAME_ARGUMENT_NAME, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"UnknownTarget",
     [](MoveOperation&) {
         // The move type is no known value either, yet the refusal names the unique id: the target
         // is looked up and rejected without a complaint about the type.
         return std::vector<MoveArgument>{{MoveNames::ATTR_NAME_MOVE_TYPE, "anything"}, {DeviceNames::ATTR_NAME_UNIQUE_ID, "nowhere"}};
     },
     ResultNames::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ResultNames::ATTR_NAME_ARGUMENT_NAME, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"TheOwnArray", [](MoveOperation& tree) { return ontoExisting(*tree.a); }, ResultNames::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
     ResultNames::ATTR_NAME_ARGUMENT_NAME, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"ALogicalDriveForTarget", [](MoveOperation& tree) { return ontoExisting(*tree.last); },
     ResultNames::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ResultNames::ATTR_NAME_ARGUMENT_NAME, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"ATargetWithGaps",
     [](MoveOperation& tree) {
         // The arguments are in order here, so the answer is a failure with a reason and not an
         // invalid argument.
         publish(*tree.b, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS);
         return ontoExisting(*tree.b);
     },
     ResultNames::ATTR_VALUE_STATUS_FAILURE, ResultNames::ATTR_NAME_OPERATION_FAILURE_REASON,
     Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK},
    {"ATargetWithoutStatus",
     [](MoveOperation& tree) {
         // A target without a status is treated like one whose status is not OK. The filter is
         // more lenient towards the source array, which may lack a status and still be available.
         tree.b->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS);
         return ontoExisting(*tree.b);
     },
     ResultNames::ATTR_VALUE_STATUS_FAILURE, ResultNames::ATTR_NAME_OPERATION_FAILURE_REASON,
     Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK},
};

struct MoveRefusal : MoveOperation, ::testing::WithParamInterface<Refusal> {};

TEST_P(MoveRefusal, NothingIsSentAndTheSourceKeepsTheDrive)
{
    const Refusal& c = GetParam();
    // The row's function runs first and may change the tree; the move then sees that state.
    const Core::OperationReturn result = move(*last, c.arguments(*this));
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_STATUS), c.status);
    EXPECT_EQ(result.GetValueFor(c.attribute), c.value);
    EXPECT_TRUE(stub.tolk.empty());
    // The moved drive is number 1 on array A, so its bit must still be set after a refusal.
    EXPECT_TRUE(a->getLogicalDriveMap().isDriveSet(1));
}

INSTANTIATE_TEST_SUITE_P(Cases, MoveRefusal, ::testing::ValuesIn(REFUSALS),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

TEST_F(MoveOperation, TheLastDriveOfAnArrayCommitsOnlyTheTarget)
{
    const Core::OperationReturn result = move(*last, ontoExisting(*b));
    EXPECT_TRUE(result.IsSuccess());
    // The pairs hold a command and a logical drive number. Drive 1 is read and rewritten on the
    // target, and no command follows for array A because nothing lies behind the drive that left.
    EXPECT_EQ(changes(), (Commands{{READ_CONFIGURATION, 1}, {CHANGE_CONFIGURATION, 1}}));
    EXPECT_FALSE(a->getLogicalDriveMap().isDriveSet(1));
    EXPECT_TRUE(a->getLogicalDriveMap().isDriveSet(0));
    // Drive 0 still lives on array A, so the array must not be marked.
    EXPECT_FALSE(a->isMarkedForDeletion());
}

// The drive written to the target carries the target's drives.
TEST_F(MoveOperation, TheMovedDriveIsWrittenOntoTheTargetDrives)
{
    ASSERT_TRUE(move(*last, ontoExisting(*b)).IsSuccess());
    const std::vector<ReadsTest::TolkSent> written = stub.sentWith(CHANGE_CONFIGURATION);
    // Stops the test when nothing was written, since front() on an empty vector is undefined.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_FALSE(written.front().data.empty());
}

TEST_F(MoveOperation, ADriveBeforeOthersLeavesAGapThatTheSourcePlanCloses)
{
    const Core::OperationReturn result = move(*first, ontoExisting(*b));
    EXPECT_TRUE(result.IsSuccess());
    // Drive 0 goes to the target first. Then drive 1, which lay behind it on array A, is read and
    // rewritten to close the gap. The order matters: the source may close up only once the moved
    // drive is safely on its new array.
    EXPECT_EQ(changes(), (Commands{{READ_CONFIGURATION, 0}, {CHANGE_CONFIGURATION, 0}, {READ_CONFIGURATION, 1}, {CHANGE_CONFIGURATION, 1}}));
    EXPECT_FALSE(a->getLogicalDriveMap().isDriveSet(0));
}

TEST_F(MoveOperation, AFailedTargetCommitLeavesTheSourceAsItWas)
{
    // Makes the change of drive 0 fail, which is the commit on the target.
    stub.fail(CONTROLLER_HANDLE, CHANGE_CONFIGURATION, 0);
    const Core::OperationReturn result = move(*first, ontoExisting(*b));
    EXPECT_FALSE(result.IsSuccess());
    // The list ends with the failed change. Drive 1 is not touched, because moving it down would
    // overwrite the place drive 0 still occupies.
    EXPECT_EQ(changes(), (Commands{{READ_CONFIGURATION, 0}, {CHANGE_CONFIGURATION, 0}}));
    EXPECT_TRUE(a->getLogicalDriveMap().isDriveSet(0));
    EXPECT_FALSE(a->isMarkedForDeletion());
}

// The target's plan that failed is not left for the next operation on the array.
TEST_F(MoveOperation, AFailedTargetCommitReleasesThePlan)
{
    stub.fail(CONTROLLER_HANDLE, CHANGE_CONFIGURATION, 0);
    ASSERT_FALSE(move(*first, ontoExisting(*b)).IsSuccess());
    VirtualArrayFactory factory;
    // Array B holds no logical drive, so a newly made plan is empty; one kept from the failed move
    // would still list the moved drive.
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(b);
    EXPECT_TRUE(plan->logicalDrives().empty());
    // Hands the plan back so that the test itself leaves none behind.
    factory.releaseVirtualArray(plan);
}

TEST_F(MoveOperation, AFailedSourceCommitIsTheResultAndTheArrayIsNotMarked)
{
    // Drive 1 is the one that closes the gap on array A, so this lets the target commit through
    // and fails the source commit.
    stub.fail(CONTROLLER_HANDLE, CHANGE_CONFIGURATION, 1);
    const Core::OperationReturn result = move(*first, ontoExisting(*b));
    EXPECT_FALSE(result.IsSuccess());
    // The drive has already gone to the target, so the failure is reported without putting it back
    // on array A.
    EXPECT_FALSE(a->getLogicalDriveMap().isDriveSet(0));
    EXPECT_FALSE(a->isMarkedForDeletion());
}

TEST_F(MoveOperation, TheOnlyDriveOfAnArrayMarksItForDeletion)
{
    ASSERT_TRUE(move(*last, ontoExisting(*b)).IsSuccess());
    // Publishes by hand the state after the first move: drive 1 is now the last one on array B,
    // drive 0 the last one on array A, and B has room for another.
    publish(*b, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "1");
    publish(*a, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "0");
    publish(*b, ArrayNames::ATTR_NAME_FREE_BLOCKS, "200000");
    ASSERT_TRUE(move(*first, ontoExisting(*b)).IsSuccess());
    // The second move empties array A, and an array without logical drives is marked for deletion.
    EXPECT_TRUE(a->isMarkedForDeletion());
}

// A new array of drives of two interfaces is refused at the first drive of the other
// interface; the drives taken before it are already data drives, and no array is made.
TEST_F(MoveOperation, ANewArrayOfMixedDrivesIsRefused)
{
    auto sas = addUnassignedDrive(8, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    auto sata = addUnassignedDrive(9, PhysicalNames::ATTR_VALUE_INTERFACE_SATA);
    const Core::OperationReturn result = move(*last, {{MoveNames::ATTR_NAME_MOVE_TYPE, MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY},
                                                      {DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueIdOf(*sas)},
                                                      {DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueIdOf(*sata)}});
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_OPERATION_FAILURE_REASON),
              Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
    EXPECT_EQ(sas->GetValueFor(PhysicalNames::ATTR_NAME_DRIVE_TYPE), PhysicalNames::ATTR_VALUE_DRIVE_TYPE_DATA);
    EXPECT_EQ(sata->GetValueFor(PhysicalNames::ATTR_NAME_DRIVE_TYPE), PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
    // The two are arrays A and B of the starting tree.
    EXPECT_EQ(Operations::arraysBelow(controller).size(), 2u);
    EXPECT_TRUE(stub.tolk.empty());
}

// Unique ids of devices that are not physical drives give no array to move onto.
TEST_F(MoveOperation, ANewArrayWithoutPhysicalDrivesIsRefused)
{
    // The id belongs to array B, so the device exists and the move fails because no physical drive
    // comes out of the list.
    const Core::OperationReturn result = move(*last, {{MoveNames::ATTR_NAME_MOVE_TYPE, MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY},
                                                      {DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueIdOf(*b)}});
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_TRUE(stub.tolk.empty());
    EXPECT_TRUE(a->getLogicalDriveMap().isDriveSet(1));
}

TEST_F(MoveOperation, ANewArrayOfOneInterfaceTakesTheDrive)
{
    auto one = addUnassignedDrive(8, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    auto two = addUnassignedDrive(9, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
    const Core::OperationReturn result = move(*last, {{MoveNames::ATTR_NAME_MOVE_TYPE, MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY},
                                                      {DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueIdOf(*one)},
                                                      {DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueIdOf(*two)}});
    // Arrays A and B plus the new one, which stays in the tree although the move itself ends in a
    // failure.
    EXPECT_EQ(Operations::arraysBelow(controller).size(), 3u);
    // The new array has no status until the controller reports it, so the move stops there.
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_OPERATION_FAILURE_REASON),
              Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK);
    // The drives were turned into data drives when the array was made, and the later failure does
    // not turn them back.
    EXPECT_EQ(one->GetValueFor(PhysicalNames::ATTR_NAME_DRIVE_TYPE), PhysicalNames::ATTR_VALUE_DRIVE_TYPE_DATA);
}

}  // namespace
