#include "operations/creation/CreationSupport.h"

#include <algorithm>
#include <array>

#include "common/PrintfText.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "transport/TOLKDevice.h"

namespace Operations::Creation {

namespace {

namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;

// Drives in these states are never put into a new array.
constexpr std::array EXCLUDED_STATUSES{
    Drive::ATTR_VALUE_STATUS_NOT_SUPPORTED,   Drive::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE,
    Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, Drive::ATTR_VALUE_STATUS_ERASE_COMPLETED,
    Drive::ATTR_VALUE_STATUS_ERASE_FAILED,    Drive::ATTR_VALUE_STATUS_ERASE_ABORTED,
    Drive::ATTR_VALUE_STATUS_SIZE_NOT_VALID,
};

Criterion isPhysicalDrive()
{
    return {Interface::MAVEMod::Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE};
}

Criterion isUnassigned()
{
    return {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED};
}

// A controller that reports no logical-drive limit holds this many.
constexpr std::uint16_t DEFAULT_MAX_LOGICAL_DRIVES = 32;

Core::AttributeValue text(const char* value)
{
    return Core::AttributeValue(value);
}

}  // namespace

std::optional<std::uint16_t> maxDrivesPerArray(const DevicePtr& controller)
{
    const DevicePtr arrayController = findArrayController(controller);
    if (!arrayController) {
        return std::nullopt;
    }
    const Common::Any limit = arrayController->GetPrivateValue(Controller::ATTR_NAME_MAX_DRIVES_PER_ARRAY);
    const auto* drives = limit.get<std::uint16_t>();
    if (drives == nullptr) {
        return std::nullopt;
    }
    return *drives;
}

std::uint16_t maxLogicalDrives(const DevicePtr& controller)
{
    auto* access = dynamic_cast<TOLKDevice*>(controller.get());
    const std::uint16_t reported = access != nullptr ? access->getMaxLogicalDrives() : 0;
    return reported != 0 ? reported : DEFAULT_MAX_LOGICAL_DRIVES;
}

Devices unassignedDrivesBelow(const DevicePtr& controller)
{
    return findBelow(controller, {isPhysicalDrive(), isUnassigned()});
}

bool rebuildsPredictiveSpares(const Core::Device& controller)
{
    return controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                               Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

bool roamingSparesRefuseRaid0(const Core::Device& controller, const Schema::Array& array, const Common::string& level)
{
    return level == Interface::StorageMod::LogicalDrive::ATTR_VALUE_RAID_0 &&
           controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_ROAMING_SPARES_SUPPORTED,
                                               Controller::ATTR_VALUE_ROAMING_SPARES_SUPPORTED_TRUE) &&
           array.getSpareRebuildMode() == Schema::Array::SPARE_REBUILD_MODE_ROAMING && !rebuildsPredictiveSpares(controller);
}

Devices freeDrivesBelow(const DevicePtr& controller)
{
    Devices drives = findBelow(
        controller, {isPhysicalDrive(), isUnassigned(), {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK}});
    if (controller && !rebuildsPredictiveSpares(*controller)) {
        for (const DevicePtr& drive : findBelow(
                 controller, {isPhysicalDrive(), isUnassigned(), {Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE}})) {
            drives.push_back(drive);
        }
    }
    return drives;
}

bool isOfferedForNewArray(const Core::Device& drive, bool predictiveSpareRebuild)
{
    const Common::string status = drive.GetValueFor(Drive::ATTR_NAME_STATUS);
    if (std::any_of(EXCLUDED_STATUSES.begin(), EXCLUDED_STATUSES.end(), [&status](const char* excluded) { return status == excluded; })) {
        return false;
    }
    return !(predictiveSpareRebuild && status == Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
}

bool isSolidState(const Common::string& interfaceValue)
{
    return interfaceValue == Drive::ATTR_VALUE_INTERFACE_SAS_SSD || interfaceValue == Drive::ATTR_VALUE_INTERFACE_SATA_SSD;
}

CapabilityPtr driveListClass(std::optional<std::uint16_t> maximum)
{
    const CapabilityPtr drives(new CapabilityClass(text(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID),
                                                   text(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE), text(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE),
                                                   text(Cap::ATTR_VALUE_ACTION_ABSOLUTE), text(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    if (maximum) {
        drives->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM,
                                                 Core::AttributeValue(Common::printfText("%u", unsigned{*maximum}))));
    }
    drives->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue("1")));
    return drives;
}

CapabilityPtr textClass(const char* argumentName, const char* action)
{
    return CapabilityPtr(new CapabilityClass(text(argumentName), text(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
                                             text(Cap::ATTR_VALUE_CARDINALITY_SINGLE), text(action),
                                             text(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

CapabilityPtr instanceOf(const Common::string& value, bool isDefault)
{
    return CapabilityPtr(new CapabilityInstance(Core::AttributeValue(value), isDefault, false));
}

CapabilityPtr findClass(const CapabilityPtr& node, const char* argumentName)
{
    if (!node) {
        return node;
    }
    const auto found = std::find_if(node->BeginCapability(), node->EndCapability(), [argumentName](const CapabilityPtr& child) {
        return child->HasAttributeAndIs(Cap::ATTR_NAME_ATTRIBUTE_NAME, argumentName);
    });
    return found == node->EndCapability() ? CapabilityPtr() : *found;
}

CapabilityPtr firstChild(const CapabilityPtr& node)
{
    if (!node || node->BeginCapability() == node->EndCapability()) {
        return CapabilityPtr();
    }
    return *node->BeginCapability();
}

bool isDefault(Core::Capability& instance)
{
    return instance.HasAttributeAndIs(Cap::ATTR_NAME_DEFAULT_VALUE, Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE);
}

CapabilityPtr defaultChild(const CapabilityPtr& node)
{
    if (!node) {
        return node;
    }
    const auto found = std::find_if(node->BeginCapability(), node->EndCapability(),
                                    [](const CapabilityPtr& child) { return isDefault(*child); });
    return found == node->EndCapability() ? CapabilityPtr() : *found;
}

Core::DeviceOperation::Argument valueArgument(const char* name, const Common::string& value)
{
    return Core::DeviceOperation::Argument(Core::DeviceOperation::ACTION_SET,
                                           Core::Attribute(Common::string(name), Core::AttributeValue(value)));
}

void reenumerateAfterChange(Core::Device& device, Core::OperationReturn& result)
{
    Core::Device::ReenumeratePredicate everything;
    for (const Core::OperationReturn& step : device.Reenumerate(everything)) {
        if (!step.IsSuccess()) {
            result = Core::OperationReturn(Result::ATTR_VALUE_STATUS_FAILURE);
            return;
        }
    }
}

Core::OperationReturn failureWithReason(const char* reason)
{
    Core::OperationReturn failure(Result::ATTR_VALUE_STATUS_FAILURE);
    failure.PublishAttribute(Core::Attribute(Result::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(reason)));
    return failure;
}

}  // namespace Operations::Creation
