#include "cli/facade/CMFacade.h"

#include "cli/facade/DeviceQueries.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

// The associations that make a physical drive belong to an array, in the order they are
// asked.
constexpr const char* ARRAY_MEMBERSHIPS[] = {
    StorageMod::PhysicalDrive::ASSOCIATION_DATA_DRIVE,
    StorageMod::PhysicalDrive::ASSOCIATION_TRANSIENT_DATA_DRIVE,
    StorageMod::PhysicalDrive::ASSOCIATION_SPARE_DRIVE,
};

// Climbs from the device while the current device has a parent and a type other than the
// wanted one; the device reached when it is of that type (or carries no type), else the
// device itself.
DevicePtr climbToType(const DevicePtr& device, const char* type)
{
    if (!device) {
        return device;
    }
    DevicePtr current = device;
    while (current->HasParent() && current->HasAttribute(ATTR_NAME_TYPE) && !isOfType(current, type)) {
        current = current->GetParent();
    }
    if (current->HasAttribute(ATTR_NAME_TYPE) && !isOfType(current, type)) {
        return device;
    }
    return current;
}

DevicePtr firstDrive(const DevicePtr& device, bool tapeDrives)
{
    const char* type = tapeDrives ? StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE
                                  : StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
    return findFirstBelow(device, {{ATTR_NAME_TYPE, type}});
}

bool isLocatedByBoxAndBay(const DevicePtr& drive)
{
    return hasAttribute(drive, StorageMod::PhysicalDrive::ATTR_NAME_BOX) &&
           hasAttribute(drive, StorageMod::PhysicalDrive::ATTR_NAME_BAY);
}

DeviceList logicalDrivesOf(const DevicePtr& array)
{
    return findBelow(array, {{ATTR_NAME_TYPE, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE}});
}

} // namespace

bool CMFacade::isDeviceType(DevicePtr device, const std::string& type) const
{
    return hasValue(device, ATTR_NAME_TYPE, type.c_str());
}

bool CMFacade::haveSameInterface(DevicePtr first, DevicePtr second) const
{
    const char* name = StorageMod::PhysicalDrive::ATTR_NAME_INTERFACE;
    return hasAttribute(first, name) && hasAttribute(second, name) && valueOf(first, name) == valueOf(second, name);
}

std::string CMFacade::getUnavailableReason(DevicePtr device, const std::string& operation) const
{
    const Common::string name(operation.c_str());
    if (!device || !device->HasUnavailableOperation(name)) {
        return std::string();
    }
    const Common::shared_ptr<Core::AttributeSource> record = device->GetUnavailableOperation(name);
    if (!record) {
        return std::string();
    }
    return toStd(record->GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON));
}

CMFacade::DevicePtr CMFacade::getStorageSystem(DevicePtr device) const
{
    return climbToType(device, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM);
}

CMFacade::DevicePtr CMFacade::getStorageEnclosure(DevicePtr device) const
{
    return climbToType(device, StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE);
}

CMFacade::DevicePtr CMFacade::getController(DevicePtr device) const
{
    if (!device) {
        return device;
    }
    const char* controllerName = StorageMod::ArrayController::ATTR_NAME_CONTROLLER_NAME;
    const char* boxName = StorageMod::StorageSystem::ATTR_NAME_BOX_NAME;
    DevicePtr current = device;
    while (current->HasParent() && !current->HasAttribute(controllerName) && !current->HasAttribute(boxName)) {
        current = current->GetParent();
    }
    if (current->HasAttribute(boxName)) {
        return findFirstBelow(current, {{ATTR_NAME_TYPE, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}});
    }
    return current;
}

CMFacade::DevicePtr CMFacade::getArray(DevicePtr device) const
{
    DevicePtr result = device;
    for (const char* association : ARRAY_MEMBERSHIPS) {
        if (device && device->HasAssociation(association)) {
            const DevicePtr first = firstAssociated(device, association);
            result = first ? first : device;
            break;
        }
    }
    if (isOfType(result, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        return device->GetParent();
    }
    if (hasAttribute(result, ATTR_NAME_TYPE) && !isOfType(result, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)) {
        return device;
    }
    return result;
}

CMFacade::DeviceList CMFacade::getInitiators(DevicePtr device) const
{
    return findBelow(device, {{ATTR_NAME_TYPE, StorageMod::Initiator::ATTR_VALUE_TYPE_INITIATOR}});
}

bool CMFacade::hasBoxBayAddressing(DevicePtr device, bool tapeDrives) const
{
    return isLocatedByBoxAndBay(firstDrive(device, tapeDrives));
}

bool CMFacade::getPhysicalDrives(DevicePtr& device, bool tapeDrives) const
{
    device = firstDrive(device, tapeDrives);
    return isLocatedByBoxAndBay(device);
}

std::int32_t CMFacade::getLogicalDriveCount(DevicePtr device) const
{
    if (!isOfType(device, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)) {
        return -1;
    }
    return static_cast<std::int32_t>(logicalDrivesOf(device).size());
}

bool CMFacade::areLogicalDrivesOK(DevicePtr device) const
{
    if (!isOfType(device, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)) {
        return true;
    }
    for (const DevicePtr& logicalDrive : logicalDrivesOf(device)) {
        if (!hasValue(logicalDrive, StorageMod::LogicalDrive::ATTR_NAME_STATUS,
                      StorageMod::LogicalDrive::ATTR_VALUE_STATUS_OK)) {
            return false;
        }
    }
    return true;
}

std::int32_t CMFacade::getDataDriveCount(DevicePtr device) const
{
    const char* association = StorageMod::Array::ASSOCIATION_DATA_DRIVE;
    if (!isOfType(device, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) || !device->HasAssociation(association)) {
        return -1;
    }
    return static_cast<std::int32_t>(associatedDevices(device, association).size());
}
