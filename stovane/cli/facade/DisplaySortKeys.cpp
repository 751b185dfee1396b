#include "cli/facade/DisplaySortKeys.h"

#include <algorithm>
#include <vector>

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Drive = Interface::StorageMod::PhysicalDrive;

constexpr unsigned KEY_WIDTH = 6;
constexpr unsigned DATA_OFFSET_WIDTH = 32;
constexpr const char ASSIGNED_GROUP[] = "AAA ";
constexpr const char LAST_GROUP[] = "z";

using Placements = std::vector<std::string>;

// The placements handed out so far.
Placements& recordedSparePlacements()
{
    static Placements placements;
    return placements;
}

// The working set of one key: the recorded placements and the key's own picks.
Placements& seenSparePlacements()
{
    static Placements placements;
    return placements;
}

bool contains(const Placements& placements, const std::string& placement)
{
    return std::find(placements.begin(), placements.end(), placement) != placements.end();
}

std::string placementOf(const DevicePtr& drive, const DevicePtr& array)
{
    return textOf(array, StorageMod::Array::ATTR_NAME_ARRAY_NUMBER) + ":" + CMFacade().getDeviceName(drive, 0);
}

bool isAssigned(const DevicePtr& device)
{
    return hasAttribute(device, Drive::ATTR_NAME_DRIVE_TYPE) &&
           !hasValue(device, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

bool isPlacedSpare(const DevicePtr& device)
{
    return isOfType(device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) && isAssigned(device) &&
           device->HasAssociation(Drive::ASSOCIATION_SPARE_DRIVE);
}

// The device's own part of its key.
std::string devicePart(const CMFacade& facade, const DevicePtr& device)
{
    const std::string name = facade.getDeviceName(device, KEY_WIDTH) + " ";
    if (isOfType(device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE) && device->HasAssociation(Drive::ASSOCIATION_SPARE_DRIVE)) {
        return LAST_GROUP + name;
    }
    if (isOfType(device, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        return facade.getArrayName(device, KEY_WIDTH) + " " +
               facade.padWithZeros(textOf(device, StorageMod::LogicalDrive::ATTR_NAME_DATA_OFFSET), DATA_OFFSET_WIDTH) +
               name;
    }
    return name;
}

} // namespace

std::string getDeviceSortKey(Common::shared_ptr<Core::Device> device, bool physicalView)
{
    const CMFacade facade;
    std::string key = facade.getDeviceName(facade.getController(device), 0) + " ";
    if (isOfType(device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        return key + textOf(device, StorageMod::ArrayController::ATTR_NAME_CONTROLLER_SERIAL_NUMBER);
    }
    DevicePtr listedUnder = device;
    if (physicalView) {
        key += isAssigned(device) ? ASSIGNED_GROUP : "";
        key += facade.getDeviceName(facade.getStorageEnclosure(device), KEY_WIDTH) + " ";
    } else {
        listedUnder = getDriveSortKey(device, true);
        key += facade.getDeviceName(facade.getArray(listedUnder), KEY_WIDTH) + " ";
        recordSparePlacement(device, listedUnder);
    }
    if (isOfType(device, StorageMod::SEP::ATTR_VALUE_TYPE_SEP) ||
        isOfType(device, StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER)) {
        return LAST_GROUP + facade.getDeviceName(facade.getArray(listedUnder), KEY_WIDTH) + " ";
    }
    return key + devicePart(facade, device);
}

Common::shared_ptr<Core::Device> getDriveSortKey(Common::shared_ptr<Core::Device> device, bool reset)
{
    Placements& seen = seenSparePlacements();
    if (reset) {
        seen.clear();
    }
    if (!isPlacedSpare(device)) {
        return device;
    }
    const Placements& recorded = recordedSparePlacements();
    seen.insert(seen.end(), recorded.begin(), recorded.end());
    for (const DevicePtr& array : associatedDevices(device, Drive::ASSOCIATION_SPARE_DRIVE)) {
        if (!hasAttribute(array, StorageMod::Array::ATTR_NAME_ARRAY_NUMBER)) {
            continue;
        }
        const std::string placement = placementOf(device, array);
        if (!contains(seen, placement)) {
            seen.push_back(placement);
            return array;
        }
    }
    return device;
}

void recordSparePlacement(Common::shared_ptr<Core::Device> drive, Common::shared_ptr<Core::Device> owner)
{
    if (!hasAttribute(owner, StorageMod::Array::ATTR_NAME_ARRAY_NUMBER)) {
        return;
    }
    const std::string placement = placementOf(drive, owner);
    Placements& recorded = recordedSparePlacements();
    if (!contains(recorded, placement)) {
        recorded.push_back(placement);
    }
}

void clearSortKeyCache()
{
    recordedSparePlacements().clear();
    seenSparePlacements().clear();
}
