#include "operations/config_maintenance/WriteDeviceBlink.h"

#include "core/DeviceFinder.h"
#include "interface/ConfigModNames.h"
#include "interface/DeviceBlinkNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/OperationFramework.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Blink = Interface::ConfigMod::ArrayController;
namespace Cap = Interface::MAVEMod::Capability;
namespace Status = Interface::MAVEMod::OperationReturn;
namespace Storage = Interface::StorageMod;

constexpr const char* MINIMUM_INTERVAL = "0";

// Blinking is for the controllers of this host; a remote controller's drives are not offered.
class WriteDeviceBlinkFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (device && device->HasAttributeAndIs(Storage::ArrayController::ATTR_NAME_LOCATION,
                                                Storage::ArrayController::ATTR_VALUE_LOCATION_REMOTE))
            result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return result;
    }
};

void selectPhysicalDrivesBelow(PhysicalDriveMap& selection, const Common::shared_ptr<Core::Device>& start)
{
    for (const Common::shared_ptr<Core::Device>& found : findAllOfType(start, Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        if (const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(found.get()))
            selection.setDrive(drive->getDeviceNumber());
    }
}

// Every physical drive at or below a controller-level device.
template <class Controller>
Core::OperationReturn blinkEveryDrive(const Core::DeviceOperation& operation, Controller& controller)
{
    TOLKDevice& channel = controller;
    const Common::shared_ptr<Core::Device> self = controller.GetSharedPtr();
    PhysicalDriveMap selection(channel);
    selectPhysicalDrivesBelow(selection, self);
    return applyDriveBlink(operation, Schema::findOwningController(self), channel, selection);
}

template <class Device>
Core::OperationReturn blinkSelection(const Core::DeviceOperation& operation, Device& device, const PhysicalDriveMap& selection)
{
    return applyDriveBlink(operation, Schema::findOwningController(device.GetSharedPtr()), device, selection);
}

Common::shared_ptr<Core::Capability> intervalClass()
{
    Common::shared_ptr<Core::Capability> interval(new CapabilityClass(
        Core::AttributeValue(Blink::ATTR_NAME_BLINK_INTERVAL), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_TIME),
        Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE), Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    interval->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE,
                                               Core::AttributeValue(std::to_string(WriteDeviceBlink::MAXIMUM_INTERVAL_SECONDS).c_str())));
    interval->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(MINIMUM_INTERVAL)));
    interval->PublishCapability(
        Common::shared_ptr<Core::Capability>(new CapabilityInstance(Core::AttributeValue(MINIMUM_INTERVAL), true, false)));
    return interval;
}

Common::shared_ptr<Core::Capability> concatenateClass()
{
    Common::shared_ptr<Core::Capability> concatenate(new CapabilityClass(
        Core::AttributeValue(Blink::ATTR_NAME_CONCATENATE), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_STRING),
        Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE), Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    concatenate->PublishCapability(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(Core::AttributeValue(Blink::ATTR_VALUE_CONCATENATE_FALSE), true, false)));
    concatenate->PublishCapability(Common::shared_ptr<Core::Capability>(
        new CapabilityInstance(Core::AttributeValue(Blink::ATTR_VALUE_CONCATENATE_TRUE), false, false)));
    return concatenate;
}

} // namespace

WriteDeviceBlink::WriteDeviceBlink()
    : WriteOperation(Blink::OPERATION_WRITE_DEVICE_BLINK, newFilter<WriteDeviceBlinkFilter>)
{
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::ArrayController& controller)
{
    return blinkEveryDrive(*this, controller);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::StorageSystem& storageSystem)
{
    return blinkEveryDrive(*this, storageSystem);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::StorageEnclosure& enclosure)
{
    PhysicalDriveMap selection(enclosure);
    for (const Common::shared_ptr<Core::Device>& found :
         findAllOfType(enclosure.GetSharedPtr(), Storage::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE)) {
        if (const auto* cage = dynamic_cast<const Schema::DriveCage*>(found.get()))
            selection.addDrivesOf(cage->getDriveMap());
    }
    return blinkSelection(*this, enclosure, selection);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::DriveCage& cage)
{
    return blinkSelection(*this, cage, cage.getDriveMap());
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::Array& array)
{
    PhysicalDriveMap selection(array);
    selection.addDrivesOf(array.getDataDriveMap());
    selection.addDrivesOf(array.getSpareDriveMap());
    return blinkSelection(*this, array, selection);
}

// A logical drive without an array above it has no drives to name: the blink fails.
Core::OperationReturn WriteDeviceBlink::visit(Schema::LogicalDrive& drive)
{
    const Common::shared_ptr<Core::Device> found =
        findFirstOfType(drive.GetSharedPtr(), Storage::Array::ATTR_VALUE_TYPE_ARRAY, Core::DeviceFinder::DIRECTION_UP);
    const auto* array = dynamic_cast<const Schema::Array*>(found.get());
    if (array == nullptr)
        return Core::OperationReturn(Status::ATTR_VALUE_STATUS_FAILURE);
    PhysicalDriveMap selection(drive);
    selection.addDrivesOf(array->getDataDriveMap());
    namespace Volume = Storage::LogicalDrive;
    if (drive.HasAttribute(Volume::ATTR_NAME_RAID) && !drive.HasAttributeAndIs(Volume::ATTR_NAME_RAID, Volume::ATTR_VALUE_RAID_0))
        selection.addDrivesOf(array->getSpareDriveMap());
    return blinkSelection(*this, drive, selection);
}

Core::OperationReturn WriteDeviceBlink::visit(Schema::PhysicalDrive& drive)
{
    PhysicalDriveMap selection(drive);
    selection.setDrive(drive.getDeviceNumber());
    return blinkSelection(*this, drive, selection);
}

Common::shared_ptr<Core::Capability> WriteDeviceBlink::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    root->PublishCapability(intervalClass());
    root->PublishCapability(concatenateClass());
    return root;
}

} // namespace Operations
