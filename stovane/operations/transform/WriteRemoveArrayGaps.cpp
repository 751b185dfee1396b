#include "operations/transform/WriteRemoveArrayGaps.h"

#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "interface/TransformMoveNames.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/planner/VirtualArrayFactory.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

bool holdsLogicalDrives(const Core::Device& device)
{
    const auto* array = dynamic_cast<const Schema::Array*>(&device);
    return array != nullptr && array->getLogicalDriveMap().count() != 0;
}

// Only an array whose logical drives are not contiguous has gaps to close; any status but
// OK is a health problem.
void checkGaps(const Core::Device& array, Core::FilterReturn& result)
{
    if (array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_LOGICAL_DRIVES_NOT_CONTIGUOUS)) {
        return;
    }
    if (array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS);
        return;
    }
    result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
}

}  // namespace

Core::FilterReturn WriteRemoveGapsFilter::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    FilterIsDataLogicalDevice dataOnly;
    FilterIsNotCaching notCaching;
    if (!applySharedFilter(dataOnly, device, result) || !applySharedFilter(notCaching, device, result)) {
        return result;
    }
    if (!device || !holdsLogicalDrives(*device)) {
        return result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
    }
    FilterControllerStatus controllerStatus;
    FilterTransformationCapable transformable;
    FilterCacheStatus cacheStatus;
    if (!applySharedFilter(controllerStatus, device, result) || !applySharedFilter(transformable, device, result) ||
        !applySharedFilter(cacheStatus, device, result)) {
        return result;
    }
    checkGaps(*device, result);
    if (!result.m_available) {
        return result;
    }
    const bool failed = !findBelow(device, {isLogicalDrive(),
                                                               {LogicalDriveNames::ATTR_NAME_STATUS,
                                                                LogicalDriveNames::ATTR_VALUE_STATUS_FAILED}})
                             .empty();
    if (failed) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE);
    }
    return result;
}

WriteRemoveArrayGaps::WriteRemoveArrayGaps()
    : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_REMOVE_ARRAY_GAPS, newFilter<WriteRemoveGapsFilter>)
{
}

Core::OperationReturn WriteRemoveArrayGaps::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(array.GetSharedPtr());
    plan->removeGaps();
    const Core::OperationReturn committed = plan->commit(false);
    factory.releaseVirtualArray(plan);
    return committed;
}

}  // namespace Operations
