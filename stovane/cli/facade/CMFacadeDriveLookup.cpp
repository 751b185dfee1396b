#include "cli/facade/CMFacade.h"

#include "cli/facade/DeviceQueries.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Drive = Interface::StorageMod::PhysicalDrive;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr std::size_t PORT_BOX_BAY_PARTS = 3;
constexpr std::size_t TWO_PARTS = 2;

} // namespace

// An array is searched through its data drives first: the drives hang below controllers,
// cages and storage systems, not below the array.
CMFacade::DevicePtr CMFacade::selectPhysicalDrives(DevicePtr start, const std::vector<std::string>& parts,
                                                   bool unassignedOnly) const
{
    DevicePtr root = start;
    if (isOfType(start, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY) &&
        start->HasAssociation(StorageMod::Array::ASSOCIATION_DATA_DRIVE)) {
        for (const DevicePtr& drive : associatedDevices(start, StorageMod::Array::ASSOCIATION_DATA_DRIVE)) {
            const DevicePtr found = selectPhysicalDrives(drive, parts, unassignedOnly);
            if (found) {
                root = found;
                break;
            }
        }
    } else if (isOfType(start, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        root = storageSystemOrSelf(start);
    }
    const std::size_t count = parts.size();
    const bool portAddressing = hasPortAddressing(root);
    if (count < TWO_PARTS || (portAddressing && count != PORT_BOX_BAY_PARTS) ||
        (!portAddressing && count != TWO_PARTS)) {
        return DevicePtr();
    }
    Criteria criteria{{ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}};
    if (unassignedOnly) {
        criteria.push_back({Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED});
    }
    if (!hasBoxBayAddressing(root, false)) {
        criteria.push_back({Drive::ATTR_NAME_SCSI_BUS, toZeroBased(parts[0]).c_str()});
        criteria.push_back({Drive::ATTR_NAME_SCSI_ID, cutAtAsterisk(parts[1]).c_str()});
        return findFirstBelow(root, criteria);
    }
    if (count == PORT_BOX_BAY_PARTS) {
        criteria.push_back({Drive::ATTR_NAME_PORT, parts[0].c_str()});
    }
    criteria.push_back({Drive::ATTR_NAME_BOX, parts[count - 2].c_str()});
    criteria.push_back({Drive::ATTR_NAME_BAY, cutAtAsterisk(parts.back()).c_str()});
    return findFirstBelow(root, criteria);
}

bool CMFacade::hasPortAddressing(DevicePtr device) const
{
    const DevicePtr drive = findFirstBelow(device, {{ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}});
    return hasAttribute(drive, Drive::ATTR_NAME_PORT);
}

std::string CMFacade::cutAtAsterisk(const std::string& text) { return text.substr(0, text.find('*')); }
