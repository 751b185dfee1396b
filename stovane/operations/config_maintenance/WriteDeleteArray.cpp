#include "operations/config_maintenance/WriteDeleteArray.h"

#include <algorithm>
#include <vector>

#include "core/FilterReturn.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/RestoreDefaultControllerSettings.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "schema/LogicalDrive.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Reasons = Interface::ConfigMod::UnavailableOperationReason;

bool isCachedDrive(const Core::Device& drive)
{
    return drive.HasAttributeAndIs(DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN);
}

// When other data arrays share the cache array, the cache logical drives of this array's
// cached drives must hold the cache array's highest data offsets.
bool cacheDrivesEndTheCacheArray(const DevicePtr& array, const Devices& logicalDrives)
{
    std::vector<Common::string> cached;
    for (const DevicePtr& drive : logicalDrives) {
        if (isCachedDrive(*drive)) {
            cached.push_back(drive->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER));
        }
    }
    if (cached.empty()) {
        return true;
    }
    const DevicePtr controller = Schema::findOwningController(array);
    const DevicePtr cacheArray = findFirstBelow(controller, {isArray(), isCacheArray()});
    if (!cacheArray || arraysBelow(controller).size() <= 2) {
        return true;
    }
    const Devices found = logicalDrivesBelow(cacheArray);
    std::vector<DevicePtr> cacheDrives(found.begin(), found.end());
    std::stable_sort(cacheDrives.begin(), cacheDrives.end(), [](const DevicePtr& left, const DevicePtr& right) {
        return dataOffsetOf(*left) > dataOffsetOf(*right);
    });
    std::size_t matched = 0;
    for (const DevicePtr& cacheDrive : cacheDrives) {
        if (matched == cached.size()) {
            break;
        }
        const Common::string served = cacheDrive->GetValueFor(DriveNames::ATTR_NAME_PRIMARY_LUN);
        if (std::find(cached.begin(), cached.end(), served) == cached.end()) {
            return false;
        }
        ++matched;
    }
    return true;
}

class DeleteableArrayFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& array) override
    {
        Core::FilterReturn result;
        const Devices logicalDrives = logicalDrivesBelow(array);
        if (!noneInUseByOS(logicalDrives) || !cacheDrivesEndTheCacheArray(array, logicalDrives)) {
            result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE);
        }
        return result;
    }
};

}  // namespace

WriteDeleteArray::WriteDeleteArray()
    : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_DELETE_ARRAY, newFilter<DeleteableArrayFilter>)
{
}

Core::OperationReturn WriteDeleteArray::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    const DevicePtr self = array.GetSharedPtr();
    const DevicePtr controller = Schema::findOwningController(self);
    const Devices arrays = arraysBelow(controller);
    Core::OperationReturn result;
    // The controller's last array, or its last data array beside a cache array: the settings
    // go back to their defaults before the array goes. The tree's count alone does not decide
    // that the controller is left empty; its own identify reply must agree.
    TOLKDevice& channel = array;
    const std::uint32_t going = array.getLogicalDriveMap().count();
    if (arrays.size() == 1) {
        if (controllerHoldsOnly(channel, going, result)) {
            result = restoreDefaultControllerSettings(controller);
        }
    } else if (arrays.size() == 2 && !isCacheArray(array)) {
        const auto cacheArray =
            std::find_if(arrays.begin(), arrays.end(), [](const DevicePtr& candidate) { return isCacheArray(*candidate); });
        if (cacheArray != arrays.end()) {
            auto* cache = dynamic_cast<Schema::Array*>(cacheArray->get());
            result = cache != nullptr ? visit(*cache) : Core::OperationReturn(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE);
            // The cache array must be gone before the last data array goes.
            if (result.IsSuccess() && controllerHoldsOnly(channel, going, result)) {
                result = restoreDefaultControllerSettings(controller);
            }
        }
    }
    if (!result.IsSuccess()) {
        return result;
    }
    result = Schema::LogicalDrive::deleteLogicalDrives(array, true, false);
    if (result.IsSuccess()) {
        array.setMarkedForDeletion(true);
    }
    return result;
}

}  // namespace Operations
