#include "operations/transform/WriteMoveLogicalDrive.h"

#include <cstdint>

#include "commands/DriveMap.h"
#include "common/NumberParsing.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "interface/TransformMoveNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteCreateArray.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/NewArrayDrives.h"
#include "schema/Array.h"
#include "transport/TOLKDevice.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Failure = Interface::ConfigMod::Array;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace MoveNames = Interface::ConfigMod::LogicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;
using Creation::DevicePtr;
using Creation::failureWithReason;

// Where the logical drive moves from, and the controller both arrays belong to.
struct MoveSides {
    DevicePtr source;
    DevicePtr owner;
    TOLKDevice* access = nullptr;
};

// The drives of the new array must share one interface; the first failure ends the walk.
Core::OperationReturn buildNewArray(Core::DeviceOperation& operation, TOLKDevice& forwarding, const MoveSides& sides,
                                    DevicePtr& newArray)
{
    Transform::NewArrayDrives drives{PhysicalDriveMap(forwarding), {}};
    const Core::OperationReturn collected = Transform::collectNewArrayDrives(operation, sides.owner, true, drives);
    if (!collected.IsSuccess()) {
        return collected;
    }
    return Transform::publishNewArray(drives, sides.owner, sides.access, newArray);
}

// Appends the logical drive to the target's plan and commits it; the plan is released
// whatever the commit answers.
Core::OperationReturn commitTarget(const Schema::LogicalDrive& drive, const Schema::Array& source, const MoveSides& sides,
                                   const DevicePtr& target)
{
    std::uint16_t physicalDrives = 0;
    if (sides.owner) {
        physicalDrives = Common::toNumber<unsigned short>(sides.owner->GetValueFor(ControllerNames::ATTR_NAME_PHYSICAL_DRIVE_COUNT));
    }
    VirtualLogicalDrive planned(drive.GetSharedPtr());
    planned.assignToArray(source.getDataDriveMap(), physicalDrives);
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(target);
    plan->addLogicalDrive(planned);
    const Core::OperationReturn committed = plan->commit(false);
    factory.releaseVirtualArray(plan);
    return committed;
}

// Takes the logical drive off the source array's map and, when it was not the last one there,
// closes the gap it leaves.
Core::OperationReturn closeUpSource(const Schema::LogicalDrive& drive, Schema::Array& source, const Core::OperationReturn& result)
{
    source.removeLogicalDrive(drive.getDriveNumber());
    if (source.GetValueFor(ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE) ==
        drive.GetValueFor(LogicalDriveNames::ATTR_NAME_DRIVE_NUMBER)) {
        return result;
    }
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(source.GetSharedPtr());
    plan->removeLogicalDrive(drive.getDriveNumber());
    const Core::OperationReturn committed = plan->commit(false);
    factory.releaseVirtualArray(plan);
    return committed;
}

}  // namespace

WriteMoveLogicalDrive::WriteMoveLogicalDrive()
    : WriteOperation(MoveNames::OPERATION_WRITE_MOVE_LOGICAL_DRIVE, newFilter<WriteMoveLogicalDriveFilter>)
{
}

Core::OperationReturn WriteMoveLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    if (const auto unread = unreadConfiguration(drive.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result;
    if (!HasArgument(DeviceNames::ATTR_NAME_UNIQUE_ID)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
    }
    if (!HasArgument(MoveNames::ATTR_NAME_MOVE_TYPE)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, MoveNames::ATTR_NAME_MOVE_TYPE, result);
    }
    MoveSides sides;
    sides.source = findFirstAbove(drive.GetSharedPtr(), {isArray()});
    sides.owner = findOwningController(sides.source);
    sides.access = dynamic_cast<TOLKDevice*>(sides.owner.get());
    auto* source = dynamic_cast<Schema::Array*>(sides.source.get());
    if (!result.IsSuccess()) {
        return result;
    }
    if (source == nullptr || !sides.owner) {
        return failureWithReason(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK);
    }
    DevicePtr target;
    if (GetArgumentValueFor(MoveNames::ATTR_NAME_MOVE_TYPE) == MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY) {
        result = buildNewArray(*this, drive, sides, target);
        // Drives that give no array leave nothing to move onto.
        if (result.IsSuccess() && !target) {
            return failureWithReason(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
        }
    } else {
        const Common::string uniqueId = GetArgumentValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID);
        target = findFirstBelow(sides.owner, {{DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId.c_str()}});
        if (!target) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
        }
    }
    if (!result.IsSuccess()) {
        return result;
    }
    // Only another array, in good status, can take the logical drive.
    if (target == sides.source || dynamic_cast<Schema::Array*>(target.get()) == nullptr) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
        return result;
    }
    if (!target->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK)) {
        return failureWithReason(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK);
    }
    const std::uint32_t logicalDrivesBefore = source->getLogicalDriveMap().count();
    result = commitTarget(drive, *source, sides, target);
    if (!result.IsSuccess()) {
        return result;
    }
    result = closeUpSource(drive, *source, result);
    if (result.IsSuccess() && logicalDrivesBefore == 1) {
        source->setMarkedForDeletion(true);
    }
    return result;
}

}  // namespace Operations
