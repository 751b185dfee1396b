#include "cli/create/AutoConfigurePrerequisites.h"

#include <cstdint>
#include <string>

#include "cli/CLIStringMapper.h"
#include "cli/CMFacade.h"
#include "cli/DeviceQueries.h"
#include "cli/ErrorReporter.h"
#include "cli/create/CreateNames.h"

namespace {

using namespace CreateNames;
using namespace DeviceQueries;

constexpr std::size_t MOST_DRIVES = 6;
constexpr std::int32_t REFUSAL_CODE = 1;
constexpr const char HOLDS_LOGICAL_DRIVES[] =
    "Automatic configuration needs a controller without logical drives. Logical drives are configured on: ";
constexpr const char DRIVE_COUNT[] =
    "Automatic configuration needs between one and six unassigned physical drives. Unassigned drives found: ";
constexpr const char MIXED_TYPES[] =
    "Automatic configuration needs unassigned physical drives of one type. The unassigned drives are: ";

DeviceList ofType(const DevicePtr& start, const char* type) { return findBelow(start, {{Device::ATTR_NAME_TYPE, type}}); }

std::string joined(const std::string& list, const std::string& item) { return list.empty() ? item : list + ", " + item; }

bool refuse(const std::string& message)
{
    CError::reportError(message + ".", "", REFUSAL_CODE);
    return false;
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

std::string interfaceText(const DevicePtr& drive)
{
    const Common::string name(Drive::ATTR_NAME_INTERFACE);
    return toStd(getDisplayValue(name, valueOf(drive, Drive::ATTR_NAME_INTERFACE), Common::string()));
}

} // namespace

bool autoConfigurationAllowed(const DevicePtr& controller)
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
    const Common::string firstInterface = valueOf(*drives.begin(), Drive::ATTR_NAME_INTERFACE);
    std::string listed;
    bool mixed = false;
    for (const DevicePtr& drive : drives) {
        mixed = mixed || valueOf(drive, Drive::ATTR_NAME_INTERFACE) != firstInterface;
        listed = joined(listed, facade.getPhysicalDriveName(drive, 0) + " (" + interfaceText(drive) + ")");
    }
    return !mixed || refuse(MIXED_TYPES + listed);
}
