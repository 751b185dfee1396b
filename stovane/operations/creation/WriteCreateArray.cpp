#include "operations/creation/WriteCreateArray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/NumberParsing.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "schema/Array.h"

namespace Operations {

namespace {

using namespace Creation;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Failure = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

// The interface groups of the candidate drives, in the order they are offered; the first
// group present is the default.
constexpr std::array INTERFACE_GROUPS{
    Drive::ATTR_VALUE_INTERFACE_SAS_SSD,     Drive::ATTR_VALUE_INTERFACE_SAS,         Drive::ATTR_VALUE_INTERFACE_SATA_SSD,
    Drive::ATTR_VALUE_INTERFACE_SATA,        Drive::ATTR_VALUE_INTERFACE_SAS_LOGICAL, Drive::ATTR_VALUE_INTERFACE_SATA_LOGICAL,
    Drive::ATTR_VALUE_INTERFACE_PARALLEL,
};

// The spare rebuild mode of a new array: dedicated.
constexpr std::uint32_t NEW_ARRAY_SPARE_REBUILD_MODE = 0;

// The drives a creation accepted, with the map of their device numbers and their interface.
struct ChosenDrives {
    Devices drives;
    PhysicalDriveMap map;
    Common::string interfaceValue;
};

// The number of the new array: the count of arrays below the controller, raised past every
// number in use so that the new array is never taken for an existing one.
std::uint16_t nextArrayNumber(const DevicePtr& controller)
{
    const Devices arrays = arraysBelow(controller);
    auto number = static_cast<std::uint16_t>(arrays.size());
    for (const DevicePtr& array : arrays) {
        const auto* existing = dynamic_cast<const Schema::Array*>(array.get());
        if (existing != nullptr && existing->getArrayNumber() >= number) {
            number = static_cast<std::uint16_t>(existing->getArrayNumber() + 1);
        }
    }
    return number;
}

bool takesIOBypass(const Core::Device& controller, bool cachingArray, const Common::string& interfaceValue)
{
    return !cachingArray && isSolidState(interfaceValue) &&
           controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_IO_BYPASS_SUPPORTED, Controller::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE);
}

// Checks one drive argument. False refuses the whole creation (the result then says why when
// it is not a plain refusal); a drive without a device number is passed over.
bool acceptDrive(const DevicePtr& controller, const Common::string& uniqueId, bool cachingArray, ChosenDrives& chosen,
                 Core::OperationReturn& result)
{
    const DevicePtr drive = findFirstBelow(controller, {{DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId.c_str()}});
    if (!drive) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
        return false;
    }
    const Common::string interfaceValue = drive->GetValueFor(Drive::ATTR_NAME_INTERFACE);
    if (cachingArray && !isSolidState(interfaceValue)) {
        return false;
    }
    // A drive of an array or a spare is never taken into a new array.
    if (!drive->HasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)) {
        return false;
    }
    if (!drive->HasAttribute(Drive::ATTR_NAME_DEVICE_NUMBER)) {
        return true;
    }
    if (!chosen.interfaceValue.empty() && !interfaceValue.empty() && interfaceValue != chosen.interfaceValue) {
        return false;
    }
    if (chosen.interfaceValue.empty()) {
        chosen.interfaceValue = interfaceValue;
    }
    chosen.drives.push_back(drive);
    chosen.map.setDrive(Common::toNumber<std::uint32_t>(drive->GetValueFor(Drive::ATTR_NAME_DEVICE_NUMBER)));
    return true;
}

void markAsDataDrives(const Devices& drives)
{
    for (const DevicePtr& drive : drives) {
        drive->PublishAttribute(Core::Attribute(Drive::ATTR_NAME_DRIVE_TYPE, Core::AttributeValue(Drive::ATTR_VALUE_DRIVE_TYPE_DATA)));
    }
}

}  // namespace

WriteCreateArray::WriteCreateArray()
    : WriteCreateArray(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY, newFilter<FilterCreateArray>, false)
{
}

WriteCreateArray::WriteCreateArray(const char* name, FilterMaker filter, bool cachingArray)
    : WriteOperation(name, filter)
    , m_cachingArray(cachingArray)
{
}

Core::OperationReturn WriteCreateArray::visit(Schema::StorageSystem& storageSystem)
{
    return execute(storageSystem, storageSystem);
}

Core::OperationReturn WriteCreateArray::visit(Schema::ArrayController& controller)
{
    return execute(controller, controller);
}

Core::OperationReturn WriteCreateArray::execute(Core::Device& device, TOLKDevice& access)
{
    if (const auto unread = unreadConfiguration(device.GetSharedPtr())) {
        return *unread;
    }
    const DevicePtr controller = findOwningController(device.GetSharedPtr());
    Core::OperationReturn result;
    ChosenDrives chosen{{}, PhysicalDriveMap(access), {}};
    bool refused = false;
    for (auto argument = BeginArgument(); argument != EndArgument() && !refused; ++argument) {
        if (argument->first != ACTION_SET || argument->second.first != DeviceNames::ATTR_NAME_UNIQUE_ID) {
            continue;
        }
        refused = !acceptDrive(controller, argument->second.second.toString(), m_cachingArray, chosen, result);
    }
    // An unknown drive is reported as such once another drive was accepted before it.
    if (refused && !result.IsSuccess() && !chosen.drives.empty()) {
        return result;
    }
    if (refused || chosen.drives.empty()) {
        return failureWithReason(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
    }
    DevicePtr newArray;
    result = createArrayFromDrives(m_cachingArray, chosen.map, chosen.interfaceValue, controller, access, newArray);
    if (!result.IsSuccess()) {
        return result;
    }
    // Drives whose numbers the map cannot hold would make an array without drives.
    if (!newArray) {
        return failureWithReason(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
    }
    device.PublishDevice(newArray);
    if (m_cachingArray) {
        newArray->PublishAttribute(Core::Attribute(ArrayNames::ATTR_NAME_ARRAY_TYPE, Core::AttributeValue(ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE)));
    }
    markAsDataDrives(chosen.drives);
    return result;
}

Core::OperationReturn createArrayFromDrives(bool cachingArray, const PhysicalDriveMap& drives, const Common::string& interfaceValue,
                                            Common::shared_ptr<Core::Device> controller, TOLKDevice& access,
                                            Common::shared_ptr<Core::Device>& newArray)
{
    const std::uint32_t count = drives.count();
    const std::optional<std::uint16_t> maximum = maxDrivesPerArray(controller);
    if (maximum && count > *maximum) {
        return failureWithReason(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY);
    }
    Core::OperationReturn result;
    if (count == 0 || !controller) {
        return result;
    }
    const PhysicalDriveMap empty(access);
    newArray = DevicePtr(new Schema::Array(nextArrayNumber(controller), LogicalDriveMap(access), drives, empty, empty, empty, empty, {},
                                           NEW_ARRAY_SPARE_REBUILD_MODE, takesIOBypass(*controller, cachingArray, interfaceValue)));
    result.PublishAttribute(Core::Attribute(ArrayNames::ATTR_NAME_ARRAY_NUMBER, Core::AttributeValue(newArray->GetValueFor(ArrayNames::ATTR_NAME_ARRAY_NUMBER))));
    return result;
}

Common::shared_ptr<Core::Capability> WriteCreateArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const DevicePtr controller = findOwningController(device);
    if (!controller) {
        return root;
    }
    const bool predictiveSpareRebuild = rebuildsPredictiveSpares(*controller);
    std::vector<CapabilityPtr> groups;
    for (std::size_t group = 0; group < INTERFACE_GROUPS.size(); ++group) {
        groups.push_back(driveListClass(maxDrivesPerArray(controller)));
    }
    std::vector<bool> filled(INTERFACE_GROUPS.size(), false);
    for (const DevicePtr& drive : unassignedDrivesBelow(controller)) {
        if (!isOfferedForNewArray(*drive, predictiveSpareRebuild)) {
            continue;
        }
        const Common::string interfaceValue = drive->GetValueFor(Drive::ATTR_NAME_INTERFACE);
        const auto group = std::find_if(INTERFACE_GROUPS.begin(), INTERFACE_GROUPS.end(),
                                        [&interfaceValue](const char* value) { return interfaceValue == value; });
        if (group == INTERFACE_GROUPS.end()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(group - INTERFACE_GROUPS.begin());
        groups[index]->PublishCapability(instanceOf(drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false));
        filled[index] = true;
    }
    const CapabilityPtr interfaces = textClass(ArrayNames::ATTR_NAME_INTERFACE, Cap::ATTR_VALUE_ACTION_NONE);
    bool first = true;
    for (std::size_t index = 0; index < INTERFACE_GROUPS.size(); ++index) {
        if (!filled[index]) {
            continue;
        }
        const CapabilityPtr instance = instanceOf(INTERFACE_GROUPS[index], first);
        instance->PublishCapability(groups[index]);
        interfaces->PublishCapability(instance);
        first = false;
    }
    if (!first) {
        root->PublishCapability(interfaces);
    }
    return root;
}

Core::FilterReturn FilterCreateArray::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    if (!device) {
        return notApplicable();
    }
    FilterControllerStatusHBAMode hbaMode;
    if (!applySharedFilter(hbaMode, device, result)) {
        return result;
    }
    if (device->HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE)) {
        return notApplicable();
    }
    FilterControllerStatus controllerStatus;
    if (!applySharedFilter(controllerStatus, device, result)) {
        return result;
    }
    const DevicePtr controller = findOwningController(device);
    const std::size_t maximum = maxLogicalDrives(controller);
    if (arraysBelow(controller).size() >= maximum ||
        logicalDrivesBelow(controller).size() >= maximum) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED);
    }
    if (freeDrivesBelow(controller).empty()) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_DRIVES_FOR_CREATION_NOT_AVAILABLE);
    }
    if (device->HasAttributeAndIs(Controller::ATTR_NAME_ENCRYPTION_CONFIG_LOCKOUT, Controller::ATTR_VALUE_ENCRYPTION_CONFIG_LOCKOUT_TRUE)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ENCRYPTION_CONFIG_LOCKOUT);
    }
    return result;
}

}  // namespace Operations
