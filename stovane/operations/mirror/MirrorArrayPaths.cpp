#include "operations/mirror/MirrorArrayPaths.h"

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "schema/ArrayController.h"
#include "transport/TOLKDevice.h"

namespace Operations {

namespace {

namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

}  // namespace

bool applyExpandExistingFilters(const Common::shared_ptr<Core::Device>& array, Core::FilterReturn& result)
{
    FilterTransformationCapable transformable;
    result = transformable.Apply(array);
    if (result.m_available) {
        FilterCacheStatus cacheStatus;
        result = cacheStatus.Apply(array);
    }
    return result.m_available;
}

bool applyTempRemirrorFilters(const Common::shared_ptr<Core::Device>& array, Core::FilterReturn& result)
{
    FilterReMirrorFromOfflineLDSupported supported;
    result = supported.Apply(array);
    if (!result.m_available) {
        return false;
    }
    const DevicePtr controller = findOwningController(array);
    const std::size_t inUse = logicalDrivesBelow(controller).size();
    auto* access = dynamic_cast<TOLKDevice*>(controller.get());
    const std::size_t limit = access != nullptr ? access->getMaxLogicalDrives() : 0;
    if (limit <= inUse) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_LOGICAL_DRIVE_COUNT_REACHED);
    }
    return result.m_available;
}

Core::FilterReturn FilterReMirrorFromOfflineLDSupported::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    result.SetUnavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
    const Devices controllers =
        findBelow(findOwningController(device), {isArrayController()});
    if (controllers.empty()) {
        return result;
    }
    result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_JOIN_SPLIT_NOT_SUPPORTED);
    for (const DevicePtr& candidate : controllers) {
        const auto* controller = dynamic_cast<const Schema::ArrayController*>(candidate.get());
        if (controller != nullptr && controller->isMirrorDrivePairInfoSupported() != 0) {
            return Core::FilterReturn();
        }
    }
    return result;
}

}  // namespace Operations
