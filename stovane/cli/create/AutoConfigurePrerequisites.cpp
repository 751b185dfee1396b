#include "cli/create/AutoConfigurePrerequisites.h"

#include <cstdint>
#include <string>

#include "cli/create/CreateNames.h"
#include "cli/facade/CMFacade.h"
#include "cli/output/CLIStringMapper.h"
#include "cli/output/ErrorReporter.h"
#include "interface/PresentationModNames.h"

namespace {

using namespace CreateNames;
using namespace Facade::DeviceQueries;

constexpr std::size_t MOST_DRIVES = 6;
constexpr std::int32_t REFUSAL_CODE = 1;
constexpr const char HOLDS_LOGICAL_DRIVES[] =
    "Automatic configuration needs a controller without logical drives. Logical drives are configured on: ";
constexpr const char DRIVE_COUNT[] =
    "Automatic configuration needs between one and six unassigned physical drives. Unassigned drives found: ";
constexpr const char MIXED_TYPES[] =
    "Automatic configuration needs unassigned physical drives of one type. The unassigned drives are: ";
constexpr const char MIXED_SIZES[] =
    "Automatic configuration needs unassigned physical drives of one size. The unassigned drives are: ";

DeviceList ofType(const DevicePtr& start, const char* type) { return findBelow(start, {{Device::ATTR_NAME_TYPE, type}}); }

std::string joined(const std::string& list, const std::string& item) { return list.empty() ? item : list + ", " + item; }

DeviceList refuse(const std::string& message)
{
    CError::reportError(message + ".", "", REFUSAL_CODE);
    return DeviceList();
}

// The arrays that hold logical drives, by name.
std::string arraysWithLogicalDrives(const CMFacade& facade, const DevicePtr& scope)
{
    std::string names;
    for (const DevicePtr& array : ofType(scope, StorageMod::Array::ATTR_VALUE_TYPE_ARRAY)) {
        if (!ofType(array, Volume::ATTR_VALUE_TYPE_LOGICAL_DRIVE).empty()) {
            names = joined(names, facade.getArrayName(array, 0));
        }
    }
    return names;
}

DeviceList unassignedDrives(const DevicePtr& scope)
{
    return findBelow(scope, {{Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                             {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED}});
}

// One drive property that all the drives must share: the attribute compared, the attribute
// that names it to the user with the device type that picks its display form, and the refusal.
struct SharedProperty {
    const char* compared;
    const char* shown;
    const char* displayType;
    const char* refusal;
};

// Interfaces first: drives of two types differ in size too, and the type is what stands in
// the way then. Sizes compare as the create handler compares them, by marketed size, and show
// as the drive listings show them. A drive without the attribute has nothing to differ in.
constexpr SharedProperty SHARED_PROPERTIES[] = {
    {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_NAME_INTERFACE, "", MIXED_TYPES},
    {Interface::PresentationMod::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS, Drive::ATTR_NAME_TOTAL_BLOCKS,
     Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE, MIXED_SIZES},
};

// The drives with the property's display text of each, when they do not all share it; empty
// when they do.
std::string differing(const CMFacade& facade, const DeviceList& drives, const SharedProperty& property)
{
    const Common::string first = valueOf(*drives.begin(), property.compared);
    const Common::string shown(property.shown);
    bool mixed = false;
    std::string listed;
    for (const DevicePtr& drive : drives) {
        mixed = mixed || (hasAttribute(drive, property.compared) && valueOf(drive, property.compared) != first);
        const Common::string text = getDisplayValue(shown, valueOf(drive, property.shown), Common::string(property.displayType));
        listed = joined(listed, facade.getPhysicalDriveName(drive, 0) + " (" + toStd(text) + ")");
    }
    return mixed ? listed : std::string();
}

} // namespace

DeviceList autoConfigurationDrives(const DevicePtr& controller)
{
    const CMFacade facade;
    const DevicePtr scope = storageSystemOrSelf(controller);
    const std::string arrays = arraysWithLogicalDrives(facade, scope);
    if (!arrays.empty()) {
        return refuse(HOLDS_LOGICAL_DRIVES + arrays);
    }
    const DeviceList drives = unassignedDrives(scope);
    if (drives.empty() || drives.size() > MOST_DRIVES) {
        return refuse(DRIVE_COUNT + std::to_string(drives.size()));
    }
    for (const SharedProperty& property : SHARED_PROPERTIES) {
        const std::string listed = differing(facade, drives, property);
        if (!listed.empty()) {
            return refuse(property.refusal + listed);
        }
    }
    return drives;
}
