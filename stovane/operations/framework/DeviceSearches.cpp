#include "operations/framework/DeviceSearches.h"

#include <algorithm>

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace Operations {

namespace {

namespace DeviceNames = Interface::MAVEMod::Device;
namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;

void addCriteria(Core::DeviceFinder& finder, std::initializer_list<Criterion> criteria)
{
    for (const Criterion& criterion : criteria) {
        finder.AddCriterion(Core::Attribute(Common::string(criterion.name), Core::AttributeValue(criterion.value)));
    }
}

DevicePtr findFirst(const DevicePtr& start, std::initializer_list<Criterion> criteria, int direction)
{
    if (!start) {
        return start;
    }
    Core::DeviceFinder finder(start);
    addCriteria(finder, criteria);
    return finder.FindFirst(direction);
}

}  // namespace

Devices findBelow(const DevicePtr& start, std::initializer_list<Criterion> criteria)
{
    Devices found;
    if (!start) {
        return found;
    }
    Core::DeviceFinder finder(start);
    addCriteria(finder, criteria);
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

DevicePtr findFirstBelow(const DevicePtr& start, std::initializer_list<Criterion> criteria)
{
    return findFirst(start, criteria, Core::DeviceFinder::DIRECTION_DOWN);
}

DevicePtr findFirstAbove(const DevicePtr& start, std::initializer_list<Criterion> criteria)
{
    return findFirst(start, criteria, Core::DeviceFinder::DIRECTION_UP);
}

Criterion isArray()
{
    return {DeviceNames::ATTR_NAME_TYPE, ArrayNames::ATTR_VALUE_TYPE_ARRAY};
}

Criterion isLogicalDrive()
{
    return {DeviceNames::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE};
}

Criterion isArrayController()
{
    return {DeviceNames::ATTR_NAME_TYPE, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER};
}

Criterion isCacheArray()
{
    return {ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE};
}

Devices logicalDrivesBelow(const DevicePtr& start)
{
    return findBelow(start, {isLogicalDrive()});
}

Devices arraysBelow(const DevicePtr& start)
{
    return findBelow(start, {isArray()});
}

DevicePtr arrayOf(const DevicePtr& device)
{
    return findFirstAbove(device, {isArray()});
}

bool isCacheArray(const Core::Device& array)
{
    return array.HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
}

bool noneInUseByOS(const Devices& logicalDrives)
{
    return std::all_of(logicalDrives.begin(), logicalDrives.end(), [](const DevicePtr& drive) {
        return drive->HasAttributeAndIs(DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, DriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE);
    });
}

std::uint64_t dataOffsetOf(const Core::Device& logicalDrive)
{
    return Common::toNumber<std::uint64_t>(logicalDrive.GetValueFor(DriveNames::ATTR_NAME_DATA_OFFSET));
}

}  // namespace Operations
