#include "operations/transform/WriteReplaceArray.h"

#include <cstdint>

#include "commands/DriveMap.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "interface/TransformMoveNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/NewArrayDrives.h"
#include "transport/TOLKDevice.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace ReplaceNames = Interface::ConfigMod::Array;
namespace Result = Interface::MAVEMod::OperationReturn;
using Creation::DevicePtr;
using Creation::failureWithReason;

// The new array of as many drives of one interface as the array has data drives. Every drive
// argument is walked, a later failure replacing an earlier one.
Core::OperationReturn buildNewArray(Core::DeviceOperation& operation, Schema::Array& array, const DevicePtr& owner,
                                    DevicePtr& target)
{
    Transform::NewArrayDrives drives{PhysicalDriveMap(array), {}};
    Core::OperationReturn result = Transform::collectNewArrayDrives(operation, owner, false, drives);
    if (result.IsSuccess() && drives.map.count() != array.getDataDriveMap().count()) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
    }
    if (!result.IsSuccess()) {
        return result;
    }
    return Transform::publishNewArray(drives, owner, dynamic_cast<TOLKDevice*>(owner.get()), target);
}

// Appends every planned logical drive of the array, in order, to the target's plan and
// commits that plan; both plans are released whatever the commit answers.
Core::OperationReturn commitOntoTarget(Schema::Array& array, const DevicePtr& target)
{
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> source = factory.getVirtualArray(array.GetSharedPtr());
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(target);
    for (auto drive = source->logicalDrivesBegin(); drive != source->logicalDrivesEnd(); ++drive) {
        plan->addLogicalDrive(*drive);
    }
    const Core::OperationReturn committed = plan->commit(false);
    factory.releaseVirtualArray(plan);
    factory.releaseVirtualArray(source);
    return committed;
}

}  // namespace

WriteReplaceArray::WriteReplaceArray()
    : WriteOperation(ReplaceNames::OPERATION_WRITE_REPLACE_ARRAY, newFilter<WriteReplaceArrayFilter>)
{
}

Core::OperationReturn WriteReplaceArray::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result;
    if (!HasArgument(DeviceNames::ATTR_NAME_UNIQUE_ID)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
    }
    if (!HasArgument(ReplaceNames::ATTR_NAME_REPLACE_TYPE)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ReplaceNames::ATTR_NAME_REPLACE_TYPE, result);
    }
    if (!result.IsSuccess()) {
        return result;
    }
    const DevicePtr owner = findOwningController(array.GetSharedPtr());
    DevicePtr target;
    if (GetArgumentValueFor(ReplaceNames::ATTR_NAME_REPLACE_TYPE) == ReplaceNames::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY) {
        result = buildNewArray(*this, array, owner, target);
        // Drives that give no array leave nothing to move onto.
        if (result.IsSuccess() && !target) {
            return failureWithReason(ReplaceNames::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
        }
    } else {
        const Common::string uniqueId = GetArgumentValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID);
        target = findFirstBelow(owner, {{DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId.c_str()}});
        if (!target) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
        }
    }
    if (!result.IsSuccess()) {
        return result;
    }
    // Only another array can take the logical drives: the array's own plan would be both.
    if (target.get() == &array || dynamic_cast<Schema::Array*>(target.get()) == nullptr) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
        return result;
    }
    if (!target->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK)) {
        return failureWithReason(ReplaceNames::ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK);
    }
    result = commitOntoTarget(array, target);
    if (result.IsSuccess()) {
        array.setMarkedForDeletion(true);
    }
    return result;
}

}  // namespace Operations
