#include "diagnostics/records/DeviceAssociations.h"

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Diagnostics {

AttributeMap makePhysicalDriveAssociation(std::uint16_t deviceNumber)
{
    AttributeMap map;
    map[Interface::StorageMod::PhysicalDrive::ATTR_NAME_DEVICE_NUMBER] = Core::AttributeValue(deviceNumber);
    return map;
}

AttributeMap makeLogicalDriveAssociation(std::uint16_t driveNumber)
{
    AttributeMap map;
    map[Interface::MAVEMod::Device::ATTR_NAME_TYPE] =
        constantText(Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    map[Interface::StorageMod::LogicalDrive::ATTR_NAME_DRIVE_NUMBER] = Core::AttributeValue(driveNumber);
    return map;
}

AttributeMap makeDeviceAssociation(const Core::Device& device)
{
    AttributeMap map;
    map[Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID] =
        Core::AttributeValue(device.GetValueFor(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID));
    return map;
}

} // namespace Diagnostics
