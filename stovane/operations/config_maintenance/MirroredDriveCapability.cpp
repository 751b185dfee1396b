#include "operations/config_maintenance/MirroredDriveCapability.h"

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace Cap = Interface::MAVEMod::Capability;

bool publish(const char* cardinality, const PhysicalDriveMap& dataDrives, const DeviceList& logicalDrives,
             const Common::shared_ptr<Core::Device>& controller, Core::Capability& capability)
{
    if (logicalDrives.empty())
        return false;
    const Common::shared_ptr<Core::Capability> drives(new CapabilityClass(
        Core::AttributeValue(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID), Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
        Core::AttributeValue(cardinality), Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
        Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    bool found = false;
    for (const Common::shared_ptr<Core::Device>& device :
         findAllOfType(controller, Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(device.get());
        if (drive == nullptr || !dataDrives.isDriveSet(drive->getDeviceNumber()))
            continue;
        drives->PublishCapability(Common::shared_ptr<Core::Capability>(new CapabilityInstance(
            Core::AttributeValue(device->GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID)), false, false)));
        found = true;
    }
    if (found)
        capability.PublishCapability(drives);
    return found;
}

} // namespace

bool publishMirroredDriveCapability(const PhysicalDriveMap& dataDrives, const DeviceList& logicalDrives,
                                    const Common::shared_ptr<Core::Device>& controller, Core::Capability& capability)
{
    return publish(Cap::ATTR_VALUE_CARDINALITY_SINGLE, dataDrives, logicalDrives, controller, capability);
}

bool publishMirroredDrivesCapability(const PhysicalDriveMap& dataDrives, const DeviceList& logicalDrives,
                                     const Common::shared_ptr<Core::Device>& controller, Core::Capability& capability)
{
    return publish(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE, dataDrives, logicalDrives, controller, capability);
}

} // namespace Operations
