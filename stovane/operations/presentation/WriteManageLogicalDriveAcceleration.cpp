#include "operations/presentation/WriteManageLogicalDriveAcceleration.h"

#include <cstddef>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/CacheConfigStatusRecord.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "schema/ArrayController.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace NotApplicable = Interface::MAVEMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr std::uint8_t IO_BYPASS_BIT = 0x08;
constexpr std::uint8_t ALIGNED_MAJOR_VERSION = 15;

bool isBypassOn(const Core::Device& array)
{
    return array.GetValueFor(ArrayNames::ATTR_NAME_ACCELERATION_MODE) == ArrayNames::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH;
}

bool hasSolidStateInterface(const Core::Device& array)
{
    const Common::string interfaceName = array.GetValueFor(ArrayNames::ATTR_NAME_INTERFACE);
    return interfaceName == Drive::ATTR_VALUE_INTERFACE_SAS_SSD || interfaceName == Drive::ATTR_VALUE_INTERFACE_SATA_SSD;
}

bool hasUsableStatus(const Core::Device& array)
{
    if (!array.HasAttribute(ArrayNames::ATTR_NAME_STATUS)) {
        return true;
    }
    const Common::string status = array.GetValueFor(ArrayNames::ATTR_NAME_STATUS);
    return status == ArrayNames::ATTR_VALUE_STATUS_OK || status == ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE;
}

class WriteManageLogicalDriveAccelerationFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!device || device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_TYPE) != ArrayNames::ATTR_VALUE_TYPE_ARRAY) {
            result.SetUnavailable(NotApplicable::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return result;
        }
        FilterIsNotCaching notCaching;
        FilterIsDataLogicalDevice dataDevice;
        if (!applySharedFilter(notCaching, device, result) || !applySharedFilter(dataDevice, device, result)) {
            return result;
        }
        const DevicePtr controller = findArrayController(device);
        if (!controller || controller->GetValueFor(Controller::ATTR_NAME_IO_BYPASS_SUPPORTED) != Controller::ATTR_VALUE_IO_BYPASS_SUPPORTED_TRUE ||
            !hasSolidStateInterface(*device)) {
            result.SetUnavailable(NotApplicable::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        } else if (!hasUsableStatus(*device)) {
            result.SetUnavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        }
        return result;
    }
};

std::vector<std::uint16_t> driveNumbersBelow(const DevicePtr& array)
{
    std::vector<std::uint16_t> numbers;
    for (const DevicePtr& drive : logicalDrivesBelow(array)) {
        numbers.push_back(Common::toNumber<unsigned short>(drive->GetValueFor(LogicalNames::ATTR_NAME_DRIVE_NUMBER)));
    }
    return numbers;
}

// Reads one logical drive's configuration, sets or clears its bypass bit and writes it back;
// a drive whose configuration cannot be read is left as it is.
void switchBypass(TOLKDevice& controller, std::uint16_t number, bool on, Core::OperationReturn& result)
{
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> sense;
    sense.setLogicalDriveNumber(number);
    if (!sense.execute(&controller) || sense.size() < sizeof(LOGICAL_DRIVE_CONFIG)) {
        return;
    }
    LOGICAL_DRIVE_CONFIG record{};
    std::memcpy(&record, sense.data(), sizeof record);
    const bool aligned = record.bConfigModMajorVer == ALIGNED_MAJOR_VERSION;
    record.bMoreUnitFlags = static_cast<std::uint8_t>(on ? record.bMoreUnitFlags | IO_BYPASS_BIT : record.bMoreUnitFlags & ~IO_BYPASS_BIT);
    Schema::LogicalDrive::setConfigModVersion(controller, record, aligned);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> set(sense.size());
    std::memcpy(set.data(), sense.data(), sense.size());
    std::memcpy(set.data(), &record, sizeof record);
    set.setLogicalDriveNumber(number);
    executeCommand(set, controller, result);
}

}  // namespace

WriteManageLogicalDriveAcceleration::WriteManageLogicalDriveAcceleration()
    : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_LOGICAL_DRIVE_ACCELERATION, newFilter<WriteManageLogicalDriveAccelerationFilter>)
{
}

Core::OperationReturn WriteManageLogicalDriveAcceleration::visit(Schema::Array& array)
{
    Core::OperationReturn result;
    const DevicePtr self = array.GetSharedPtr();
    const DevicePtr controllerDevice = findArrayController(self);
    auto* controller = dynamic_cast<Schema::ArrayController*>(controllerDevice.get());
    const bool bypassOn = isBypassOn(array);
    if (!HasArgument(ArrayNames::ATTR_NAME_ACCELERATION_MODE)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ArrayNames::ATTR_NAME_ACCELERATION_MODE, result);
        return result;
    }
    const Common::string mode = GetArgumentValueFor(ArrayNames::ATTR_NAME_ACCELERATION_MODE);
    const bool pathWanted = mode == ArrayNames::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH;
    if (!pathWanted && mode != ArrayNames::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, ArrayNames::ATTR_NAME_ACCELERATION_MODE, result);
        return result;
    }
    const bool switchOn = pathWanted && !bypassOn;
    const bool switchOff = !pathWanted && bypassOn;
    if (!switchOn && !switchOff) {
        return result;
    }
    // An array always lies below an array controller; without one there is nothing to send to.
    if (controller == nullptr) {
        return Core::OperationReturn{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    }
    const std::vector<std::uint16_t> drives = driveNumbersBelow(self);
    if (switchOn) {
        setArrayAcceleratorForLogicalDrives(controllerDevice, false, drives);
    }
    TOLKDevice& channel = *controller;
    for (std::uint16_t number : drives) {
        switchBypass(channel, number, switchOn, result);
    }
    if (switchOff) {
        setArrayAcceleratorForLogicalDrives(controllerDevice, true, drives);
    }
    return result;
}

Core::OperationReturn WriteManageLogicalDriveAcceleration::setArrayAcceleratorForLogicalDrives(
    const Common::shared_ptr<Core::Device>& controllerDevice, bool add, const std::vector<std::uint16_t>& drives)
{
    Core::OperationReturn result;
    auto* controller = dynamic_cast<Schema::ArrayController*>(controllerDevice.get());
    if (controller == nullptr) {
        return Core::OperationReturn{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    }
    TOLKDevice& channel = *controller;
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!executeWholeRead(sense, channel, result)) {
        return result;
    }
    CommandBuffer record(sense.data(), sense.data() + sense.size());
    AcceleratorMap enabled = emptyAcceleratorMap(channel, record);
    collectAcceleratorEnabledLogicalDrives(controllerDevice, enabled);
    for (std::uint16_t number : drives) {
        if (number < enabled.getMaxDrives()) {
            add ? enabled.setDrive(number) : enabled.clearDrive(number);
        }
    }
    if (!storeEnabledMap(channel, record, enabled)) {
        return Core::OperationReturn{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    }
    SetControllerCommand<SetControllerCacheConfigStatusTrait> set(static_cast<std::uint32_t>(record.size()));
    std::memcpy(set.data(), record.data(), record.size());
    executeCommand(set, channel, result);
    return result;
}

Common::shared_ptr<Core::Capability> WriteManageLogicalDriveAcceleration::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const bool bypassOn = device && isBypassOn(*device);
    return capabilityRoot({closedChoiceClass(
        ArrayNames::ATTR_NAME_ACCELERATION_MODE,
        {{Common::string(ArrayNames::ATTR_VALUE_ACCELERATION_MODE_ACCELERATED_IO_PATH), bypassOn, bypassOn},
         {Common::string(ArrayNames::ATTR_VALUE_ACCELERATION_MODE_INDEPENDENT), !bypassOn, !bypassOn}})});
}

}  // namespace Operations
