#include "cli/facade/CMFacade.h"

#include <set>

#include "cli/facade/DeviceDisplayNameLookup.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/facade/PhysicalDriveList.h"
#include "cli/grammar/TargetWords.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using namespace Facade::DeviceQueries;
namespace StorageMod = Interface::StorageMod;
namespace Drive = Interface::StorageMod::PhysicalDrive;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;

constexpr const char PHYSICAL_DRIVE_PREFIX[] = "physicaldrive ";
constexpr const char MISSING_DRIVE[] = "Cannot create array. Cannot add physical drive ";
constexpr const char DUPLICATE_DRIVES[] = "There cannot be duplicate drives specified.";
// The drive-list words that stand for every unassigned drive (the empty list too).
constexpr const char* ALL_UNASSIGNED_WORDS[] = {Grammar::TargetWords::ALL, Grammar::TargetWords::ALL_UNASSIGNED, ""};

// The controller replaces drives in predictive failure before they fail; such a drive is
// never offered for a new use.
bool replacesPredictiveFailures(const DevicePtr& device)
{
    namespace Controller = StorageMod::ArrayController;
    return device &&
           device->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD_SUPPORTED,
                                            Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_SUPPORTED_TRUE) &&
           device->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                            Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
}

bool isPredictiveFailure(const DevicePtr& drive)
{
    return hasValue(drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE);
}

bool isUnassigned(const DevicePtr& drive)
{
    return hasValue(drive, Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

CMFacade::DeviceList unassignedDrives(const DevicePtr& device, const std::string& interfaceFilter)
{
    Criteria criteria{{ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                      {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}};
    if (!interfaceFilter.empty()) {
        criteria.push_back({Drive::ATTR_NAME_INTERFACE, interfaceFilter.c_str()});
    }
    CMFacade::DeviceList drives;
    const bool skipPredictive = replacesPredictiveFailures(device);
    for (const DevicePtr& drive : findBelow(device, criteria)) {
        if (!(skipPredictive && isPredictiveFailure(drive))) {
            drives.push_back(drive);
        }
    }
    return drives;
}

} // namespace

CMFacade::DeviceList CMFacade::parseDriveList(DevicePtr device, std::string& message, const std::string& drives,
                                              const std::string& interfaceFilter, bool& allUnassigned,
                                              bool& wildcardUnassigned) const
{
    wildcardUnassigned = false;
    allUnassigned = true;
    if (Grammar::TargetWords::isOneOf(drives, ALL_UNASSIGNED_WORDS)) {
        return unassignedDrives(device, interfaceFilter);
    }
    DeviceList found;
    bool explicitSeen = false;
    std::set<std::string> deviceNumbers;
    const bool skipPredictive = replacesPredictiveFailures(device);
    for (const std::string& token : Facade::splitAtEvery(drives, ',')) {
        const std::vector<std::string> components = Facade::splitAtEvery(token, ':');
        const DevicePtr drive = selectPhysicalDrives(device, components, false);
        const bool wildcard = components.back().find('*') != std::string::npos;
        explicitSeen = explicitSeen || !wildcard;
        if (!drive) {
            if (wildcard || token.empty()) {
                continue;
            }
            message = MISSING_DRIVE + token;
            break;
        }
        if ((skipPredictive && isPredictiveFailure(drive)) ||
            (!interfaceFilter.empty() && textOf(drive, Drive::ATTR_NAME_INTERFACE) != interfaceFilter)) {
            continue;
        }
        wildcardUnassigned = wildcardUnassigned || (wildcard && isUnassigned(drive));
        allUnassigned = allUnassigned && (wildcard || isUnassigned(drive));
        if (!deviceNumbers.insert(textOf(drive, Drive::ATTR_NAME_DEVICE_NUMBER)).second) {
            message = DUPLICATE_DRIVES;
            break;
        }
        found.push_back(drive);
    }
    allUnassigned = allUnassigned && explicitSeen;
    return found;
}

std::string CMFacade::getPhysicalDriveName(DevicePtr device, unsigned width) const
{
    DevicePtr located = device;
    if (getPhysicalDrives(located, false)) {
        std::string name = PHYSICAL_DRIVE_PREFIX;
        if (hasAttribute(device, Drive::ATTR_NAME_PORT)) {
            name += padWithZeros(textOf(device, Drive::ATTR_NAME_PORT), width) + ":";
        }
        return name + padWithZeros(textOf(device, Drive::ATTR_NAME_BOX), width) + ":" +
               padWithZeros(textOf(device, Drive::ATTR_NAME_BAY), width);
    }
    if (hasAttribute(device, Drive::ATTR_NAME_SCSI_BUS) && hasAttribute(device, Drive::ATTR_NAME_SCSI_ID)) {
        return PHYSICAL_DRIVE_PREFIX + padWithZeros(toOneBased(textOf(device, Drive::ATTR_NAME_SCSI_BUS)), width) +
               ":" + padWithZeros(textOf(device, Drive::ATTR_NAME_SCSI_ID), width);
    }
    return std::string();
}

// A device of any other type, or one whose rule gives no name, is named by its unique id.
std::string CMFacade::getDeviceName(DevicePtr device, unsigned width) const
{
    std::string name;
    if (isOfType(device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
        isOfType(device, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        name = toStd(getDeviceDisplayName(device));
    } else if (isOfType(device, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)) {
        name = getArrayName(device, width);
    } else if (isOfType(device, StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        name = getLogicalDriveName(device, width);
    } else if (isOfType(device, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)) {
        name = getPhysicalDriveName(device, width);
    } else if (isOfType(device, StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE)) {
        name = getEnclosureDescription(device, false);
    } else if (isOfType(device, StorageMod::SEP::ATTR_VALUE_TYPE_SEP) ||
               isOfType(device, StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER)) {
        name = getEnclosureName(device);
    }
    return name.empty() ? textOf(device, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID) : name;
}
