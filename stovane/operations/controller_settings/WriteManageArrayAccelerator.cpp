#include "operations/controller_settings/WriteManageArrayAccelerator.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "commands/TolkTransfer.h"
#include "common/List.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/CacheConfigStatusRecord.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/SharedFilters.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Device = Interface::MAVEMod::Device;
namespace Cap = Interface::MAVEMod::Capability;
namespace Status = Interface::MAVEMod::OperationReturn;
using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using DevicePtr = Common::shared_ptr<Core::Device>;
using Action = Core::DeviceOperation::EnAction;

// bCacheConfigurationFlags.
constexpr std::uint8_t NO_BATTERY_WRITE_CACHE = 0x02;
constexpr std::uint8_t WAIT_FOR_CACHE_ROOM = 0x04;
constexpr std::size_t CONFIGURATION_FLAGS = offsetof(CACHE_CONFIG_STATUS, bCacheConfigurationFlags);

bool hasValue(const Core::Device& device, const char* name, const char* value)
{
    return device.HasAttributeAndIs(name, value);
}

bool isCacheVolume(const Core::Device& drive)
{
    return hasValue(drive, Drive::ATTR_NAME_LOGICAL_DRIVE_TYPE, Drive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE);
}

bool isCachedDataVolume(const Core::Device& drive)
{
    return hasValue(drive, Drive::ATTR_NAME_CACHING_ASSOCIATION, Drive::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
}

bool bypassesCache(const Core::Device& drive)
{
    return hasValue(drive, Drive::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, Drive::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS);
}

// A logical drive whose cache use the accelerator setting decides.
bool isAcceleratorEligible(const Core::Device& drive)
{
    return !isCacheVolume(drive) && !isCachedDataVolume(drive) && !bypassesCache(drive);
}

Common::list<DevicePtr> logicalDrivesBelow(const DevicePtr& device)
{
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    Common::list<DevicePtr> drives;
    finder.Find(drives, Core::DeviceFinder::DIRECTION_DOWN);
    return drives;
}

DevicePtr arrayControllerOf(const DevicePtr& device)
{
    const DevicePtr owner = findOwningController(device);
    if (!owner) {
        return owner;
    }
    Core::DeviceFinder finder(owner);
    finder.AddCriterion(Core::Attribute(Device::ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

// A controller without a cache board whose firmware serves a cache from memory that no
// battery backs.
bool hasUnbackedCache(const Core::Device& controller)
{
    return controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY,
                                               Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_QUOLVE) &&
           controller.GetValueFor(Controller::ATTR_NAME_CACHE_SIZE_TOTAL_NON_BBBWC) != "0";
}

bool supportsNoBatteryWriteCache(const Core::Device& device)
{
    return device.HasPrivateAttributeAndIs(Controller::ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE,
                                           Controller::ATTR_VALUE_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE_TRUE);
}

class ManageArrayAcceleratorFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const DevicePtr& device) override
    {
        Core::FilterReturn result;
        const DevicePtr controller = arrayControllerOf(device);
        if (!controller) {
            return result.SetUnavailable(
                Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
        }
        namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
        if (hasValue(*controller, Controller::ATTR_NAME_CACHE_BOARD_PRESENT, Controller::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE)) {
            if (hasValue(*controller, Controller::ATTR_NAME_CACHE_STATE,
                         Controller::ATTR_VALUE_CACHE_STATE_DISABLED_BATTERY_WAS_HOT_REMOVED)) {
                return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_BATTERY_WAS_HOT_REMOVED);
            }
        } else if (!hasUnbackedCache(*controller)) {
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_BOARD_NOT_PRESENT);
        }
        const char* notApplicable = Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;
        if (hasValue(*device, Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE)) {
            return result.SetUnavailable(notApplicable);
        }
        FilterControllerStatus status;
        FilterConfiguredController configured;
        if (!applySharedFilter(status, device, result) || !applySharedFilter(configured, device, result)) {
            return result;
        }
        for (const DevicePtr& drive : logicalDrivesBelow(device)) {
            if (isAcceleratorEligible(*drive)) {
                return result;
            }
        }
        return result.SetUnavailable(notApplicable);
    }
};

CapabilityPtr logicalDriveClass(const DevicePtr& device)
{
    const auto text = [](const char* value) { return Core::AttributeValue(Common::string(value)); };
    const CapabilityPtr drives(new CapabilityClass(text(Device::ATTR_NAME_UNIQUE_ID), text(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
                                                   text(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE), text(Cap::ATTR_VALUE_ACTION_BOTH),
                                                   text(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    for (const DevicePtr& drive : logicalDrivesBelow(device)) {
        if (!isAcceleratorEligible(*drive) || !drive->HasAttribute(Drive::ATTR_NAME_ARRAY_ACCELERATOR)) {
            continue;
        }
        const bool on = hasValue(*drive, Drive::ATTR_NAME_ARRAY_ACCELERATOR, Drive::ATTR_VALUE_ARRAY_ACCELERATOR_ENABLED);
        drives->PublishCapability(
            CapabilityPtr(new CapabilityInstance(Core::AttributeValue(drive->GetValueFor(Device::ATTR_NAME_UNIQUE_ID)), on, on)));
    }
    return drives;
}

// The number of the first logical drive at or below the device that the criterion names.
bool findLogicalDriveNumber(const DevicePtr& device, const Core::Attribute& criterion, std::uint16_t& number)
{
    Core::DeviceFinder finder(device);
    finder.AddCriterion(criterion);
    const DevicePtr found = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    if (!found || !found->HasAttribute(Drive::ATTR_NAME_DRIVE_NUMBER)) {
        return false;
    }
    number = Common::toNumber<std::uint16_t>(found->GetValueFor(Drive::ATTR_NAME_DRIVE_NUMBER));
    return true;
}

void setFlag(CommandBuffer& record, std::uint8_t mask, bool on)
{
    if (on) {
        record[CONFIGURATION_FLAGS] |= mask;
    } else {
        record[CONFIGURATION_FLAGS] &= static_cast<std::uint8_t>(~mask);
    }
}

// A switch argument: its on and off texts; any other text changes nothing.
void applySwitch(CommandBuffer& record, std::uint8_t mask, const Common::string& value, const char* on, const char* off)
{
    if (value == on) {
        setFlag(record, mask, true);
    } else if (value == off) {
        setFlag(record, mask, false);
    }
}

// The working state of one run.
struct AcceleratorRun {
    const DevicePtr& device;
    CommandBuffer& record;
    AcceleratorMap& map;
    bool touched = false;
    bool collected = false;
};

void applyLogicalDriveArgument(AcceleratorRun& run, Action action, const Core::Attribute& argument)
{
    const bool afterCollecting = action == Core::DeviceOperation::ACTION_ADD || action == Core::DeviceOperation::ACTION_REMOVE;
    if (afterCollecting && !run.collected) {
        collectAcceleratorEnabledLogicalDrives(run.device, run.map);
        run.collected = true;
    }
    std::uint16_t number = 0;
    if (findLogicalDriveNumber(run.device, argument, number) && number < run.map.getByteCount() * 8u) {
        const bool on = action == Core::DeviceOperation::ACTION_SET || action == Core::DeviceOperation::ACTION_ADD;
        on ? run.map.setDrive(number) : run.map.clearDrive(number);
    }
    run.touched = true;
}

void applyArgument(AcceleratorRun& run, Action action, const Core::Attribute& argument)
{
    const Common::string& name = argument.first;
    const Common::string value = argument.second.toString();
    if (name == Device::ATTR_NAME_UNIQUE_ID) {
        if (action == Core::DeviceOperation::ACTION_SET || action == Core::DeviceOperation::ACTION_MODIFY ||
            action == Core::DeviceOperation::ACTION_ADD || action == Core::DeviceOperation::ACTION_REMOVE) {
            applyLogicalDriveArgument(run, action, argument);
        }
        return;
    }
    if (action != Core::DeviceOperation::ACTION_SET) {
        return;
    }
    if (name == Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM && run.device->HasAttribute(Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM)) {
        applySwitch(run.record, WAIT_FOR_CACHE_ROOM, value, Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE,
                    Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE);
    } else if (name == Drive::ATTR_NAME_NO_BATTERY_WRITE_CACHE && supportsNoBatteryWriteCache(*run.device)) {
        applySwitch(run.record, NO_BATTERY_WRITE_CACHE, value, Drive::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED,
                    Drive::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED);
    }
}

// The drives that must use the cache (the data volumes of caching pairs) and those that must
// not (cache volumes, drives whose I/O bypasses the controller cache).
void forceFixedDrives(const DevicePtr& device, AcceleratorMap& map)
{
    for (const DevicePtr& drive : logicalDrivesBelow(device)) {
        if (!drive->HasAttribute(Drive::ATTR_NAME_DRIVE_NUMBER)) {
            continue;
        }
        const auto number = Common::toNumber<std::uint16_t>(drive->GetValueFor(Drive::ATTR_NAME_DRIVE_NUMBER));
        if (number >= map.getByteCount() * 8u) {
            continue;
        }
        if (isCacheVolume(*drive)) {
            map.clearDrive(number);
        } else if (isCachedDataVolume(*drive)) {
            map.setDrive(number);
        } else if (drive->HasAttribute(Drive::ATTR_NAME_ARRAY_ACCELERATOR) && bypassesCache(*drive)) {
            map.clearDrive(number);
        }
    }
}

std::uint16_t wordAt(const CommandBuffer& record, std::size_t offset)
{
    std::uint16_t value = 0;
    std::memcpy(&value, record.data() + offset, sizeof value);
    return value;
}

void putWord(CommandBuffer& record, std::size_t offset, std::uint16_t value)
{
    std::memcpy(record.data() + offset, &value, sizeof value);
}

// Without a good battery, and without a supported no-battery write cache switched on, the
// whole cache serves reads. The battery is the one of the array controller that holds the
// cache: the visited device itself, or the first array controller of a storage system (a
// storage system publishes no battery of its own).
void applyBatteryRule(const DevicePtr& visited, CommandBuffer& record)
{
    const DevicePtr holder = arrayControllerOf(visited);
    const Core::Device& device = holder ? *holder : *visited;
    const bool unbackedWrites = supportsNoBatteryWriteCache(device) && (record[CONFIGURATION_FLAGS] & NO_BATTERY_WRITE_CACHE) != 0;
    const bool goodBattery = device.HasAttribute(Controller::ATTR_NAME_BATTERY_PACK_COUNT) &&
                             device.GetValueFor(Controller::ATTR_NAME_BATTERY_PACK_COUNT) != "0" &&
                             hasValue(device, Controller::ATTR_NAME_BATTERY_STATUS, Controller::ATTR_VALUE_BATTERY_STATUS_OK);
    if (unbackedWrites || goodBattery || wordAt(record, offsetof(CACHE_CONFIG_STATUS, wWriteCacheSize)) == 0) {
        return;
    }
    putWord(record, offsetof(CACHE_CONFIG_STATUS, wReadCacheSize), wordAt(record, offsetof(CACHE_CONFIG_STATUS, wTotalMemorySize)));
    putWord(record, offsetof(CACHE_CONFIG_STATUS, wWriteCacheSize), 0);
}

}  // namespace

Core::OperationReturn manageArrayAccelerator(Core::DeviceOperation& arguments, const DevicePtr& device, TOLKDevice& controller)
{
    Core::OperationReturn result(Status::ATTR_VALUE_STATUS_SUCCESS);
    SenseControllerCommand<SenseControllerCacheConfigStatusTrait> sense;
    if (!executeWholeRead(sense, controller, result)) {
        return result;
    }
    CommandBuffer record(sense.data(), sense.data() + sense.size());
    if (record.size() < sizeof(CACHE_CONFIG_STATUS)) {
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    }
    AcceleratorMap map = emptyAcceleratorMap(controller, record);
    AcceleratorRun run{device, record, map};
    for (auto argument = arguments.BeginArgument(); argument != arguments.EndArgument(); ++argument) {
        applyArgument(run, argument->first, argument->second);
    }
    if (run.touched) {
        forceFixedDrives(device, map);
        // An extended map the record has no room for is refused rather than written past it.
        if (!storeEnabledMap(controller, record, map)) {
            return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
        }
    }
    applyBatteryRule(device, record);
    SetControllerCommand<SetControllerCacheConfigStatusTrait> set(static_cast<std::uint32_t>(record.size()));
    std::memcpy(set.data(), record.data(), record.size());
    executeCommand(set, controller, result);
    return result;
}

Core::OperationReturn WriteManageArrayAccelerator::visit(Schema::StorageSystem& storageSystem)
{
    return manageArrayAccelerator(*this, storageSystem.GetSharedPtr(), storageSystem);
}

Core::OperationReturn WriteManageArrayAccelerator::visit(Schema::ArrayController& controller)
{
    return manageArrayAccelerator(*this, controller.GetSharedPtr(), controller);
}

Common::shared_ptr<Core::Capability> WriteManageArrayAccelerator::GetCapability(const DevicePtr& device)
{
    const CapabilityPtr root = capabilityRoot({logicalDriveClass(device)});
    const Core::Device& self = *device;
    if (self.HasPrivateAttribute(Controller::ATTR_NAME_FIRMWARE_SUPPORTS_NOBATTERY_WRITE_CACHE) &&
        hasValue(self, Controller::ATTR_NAME_CACHE_BOARD_PRESENT, Controller::ATTR_VALUE_CACHE_BOARD_PRESENT_TRUE) &&
        supportsNoBatteryWriteCache(self)) {
        const bool on = hasValue(self, Drive::ATTR_NAME_NO_BATTERY_WRITE_CACHE, Drive::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED);
        root->PublishCapability(closedChoiceClass(Drive::ATTR_NAME_NO_BATTERY_WRITE_CACHE,
                                                  {{Common::string(Drive::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_DISABLED), true, !on},
                                                   {Common::string(Drive::ATTR_VALUE_NO_BATTERY_WRITE_CACHE_ENABLED), false, on}}));
    }
    if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableZAMMasking &&
        self.HasAttribute(Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM)) {
        const bool on = hasValue(self, Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM, Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE);
        root->PublishCapability(closedChoiceClass(Controller::ATTR_NAME_WAIT_FOR_CACHE_ROOM,
                                                  {{Common::string(Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_TRUE), false, on},
                                                   {Common::string(Controller::ATTR_VALUE_WAIT_FOR_CACHE_ROOM_FALSE), true, !on}}));
    }
    return root;
}

WriteManageArrayAccelerator::WriteManageArrayAccelerator()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR, newFilter<ManageArrayAcceleratorFilter>)
{
}

}  // namespace Operations
