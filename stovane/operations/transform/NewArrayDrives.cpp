/*
 * Turns the drive arguments of an operation into a drive map and then builds an array from that
 * map. The two functions are meant to run in this order: collectNewArrayDrives fills the
 * NewArrayDrives value, and publishNewArray reads it. The interface text in that value links them,
 * being empty until a drive has been accepted and so telling the second step whether there is
 * something to build.
 */
#include "operations/transform/NewArrayDrives.h"

#include "common/NumberParsing.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteCreateArray.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"

namespace Operations::Transform {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;
using Creation::DevicePtr;

}  // namespace

Core::OperationReturn collectNewArrayDrives(Core::DeviceOperation& operation, const DevicePtr& owner, bool stopAtFailure,
                                            NewArrayDrives& drives)
{
    Core::OperationReturn result;
    for (auto argument = operation.BeginArgument(); argument != operation.EndArgument(); ++argument) {
        // Tested before the next argument is read, so the failing argument itself is still handled
        // in full.
        if (stopAtFailure && !result.IsSuccess()) {
            break;
        }
        if (argument->first != Core::DeviceOperation::ACTION_SET || argument->second.first != DeviceNames::ATTR_NAME_UNIQUE_ID) {
            continue;
        }
        const Common::string uniqueId = argument->second.second.toString();
        const DevicePtr drive = findFirstBelow(owner, {{DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId.c_str()}});
        if (!drive) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        // Leaves the result as it is, so the id of some other kind of device does not make the
        // operation fail.
        if (!drive->HasAttribute(Drive::ATTR_NAME_DEVICE_NUMBER)) {
            continue;
        }
        const Common::string driveInterface = drive->GetValueFor(Drive::ATTR_NAME_INTERFACE);
        // The first accepted drive sets the interface for the rest. With a SAS drive first, a SATA
        // drive is refused and stays out of the map.
        if (!drives.interfaceValue.empty() && drives.interfaceValue != driveInterface) {
            result = Creation::failureWithReason(Interface::ConfigMod::Array::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
            continue;
        }
        if (drives.interfaceValue.empty()) {
            drives.interfaceValue = driveInterface;
        }
        // Marked as soon as the drive is accepted; a failure at a later argument does not take the
        // mark back here.
        drive->PublishAttribute(Core::Attribute(Drive::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(Drive::ATTR_VALUE_DRIVE_TYPE_DATA)));
        // The whole device number: a drive numbered above 255 keeps its own bit.
        drives.map.setDrive(Common::toNumber<unsigned int>(drive->GetValueFor(Drive::ATTR_NAME_DEVICE_NUMBER)));
    }
    return result;
}

Core::OperationReturn publishNewArray(const NewArrayDrives& drives, const DevicePtr& owner, TOLKDevice* access, DevicePtr& target)
{
    Core::OperationReturn result;
    // The result is still untouched here, so having nothing to build is reported as success and
    // the caller must look at target to tell the difference.
    if (drives.interfaceValue.empty() || access == nullptr || !owner) {
        return result;
    }
    DevicePtr newArray;
    result = createArrayFromDrives(false, drives.map, drives.interfaceValue, owner, *access, newArray);
    if (!result.IsSuccess() || !newArray) {
        return result;
    }
    owner->PublishDevice(newArray);
    // The array is looked up again by the number that the creation reported, so target is the
    // device found below the owner after publishing.
    target = findFirstBelow(
        owner, {isArray(), {ArrayNames::ATTR_NAME_ARRAY_NUMBER, result.GetValueFor(ArrayNames::ATTR_NAME_ARRAY_NUMBER).c_str()}});
    if (target) {
        Core::Device::ReenumeratePredicate everything;
        target->Reenumerate(everything);
    }
    return result;
}

}  // namespace Operations::Transform
