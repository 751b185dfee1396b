#include "common/List.h"
#include "core/DeviceFinder.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"

// The counts of data logical drives, cache arrays and cache logical drives below a
// controller, taken from the device tree as a re-enumeration has left it.
namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;

// The devices of the type at or below the start device.
Common::list<Common::shared_ptr<Core::Device>> devicesOfType(const Common::shared_ptr<Core::Device>& start, const char* type)
{
    Common::list<Common::shared_ptr<Core::Device>> found;
    if (!start)
        return found;
    Core::DeviceFinder finder(start);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, type));
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    return found;
}

std::uint16_t countWith(const Common::list<Common::shared_ptr<Core::Device>>& devices, const char* name, const char* value)
{
    std::uint16_t count = 0;
    for (const Common::shared_ptr<Core::Device>& device : devices)
        count = static_cast<std::uint16_t>(count + (device->GetValueFor(name) == value ? 1 : 0));
    return count;
}

} // namespace

void ReadArrayControllerInfo::publishLogicalDriveCounts(Schema::ArrayController& controller)
{
    Publish::unpublish(controller, {Names::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT, Names::ATTR_NAME_CACHE_ARRAY_COUNT,
                                    Names::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT});
    const Common::shared_ptr<Core::Device> self = controller.GetSharedPtr();
    const auto arrays = devicesOfType(self, ArrayNames::ATTR_VALUE_TYPE_ARRAY);
    const auto drives = devicesOfType(self, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    Publish::decimal(controller, Names::ATTR_NAME_DATA_LOGICAL_DRIVE_COUNT,
                     countWith(drives, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA));
    Publish::decimal(controller, Names::ATTR_NAME_CACHE_ARRAY_COUNT,
                     countWith(arrays, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE));
    Publish::decimal(controller, Names::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT,
                     countWith(drives, DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_CACHE));
}

} // namespace Operations
