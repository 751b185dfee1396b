#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/transform/WriteMoveLogicalDrive.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// An array without a status counts as OK; only OK passes, an initialising logical drive
// being told apart.
void checkArrayStatus(const Core::Device& array, Core::FilterReturn& result)
{
    if (!array.HasAttribute(ArrayNames::ATTR_NAME_STATUS)) {
        return;
    }
    const Common::string status = array.GetValueFor(ArrayNames::ATTR_NAME_STATUS);
    if (status == ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE);
        return;
    }
    if (status != ArrayNames::ATTR_VALUE_STATUS_OK) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
    }
}

bool hasFailedLogicalDrive(const DevicePtr& array)
{
    return !findBelow(array, {isLogicalDrive(),
                                                 {DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED}})
                .empty();
}

}  // namespace

Core::FilterReturn WriteMoveLogicalDriveFilter::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    FilterIsDataLogicalDevice dataOnly;
    FilterIsNotCaching notCaching;
    if (!applySharedFilter(dataOnly, device, result) || !applySharedFilter(notCaching, device, result)) {
        return result;
    }
    const DevicePtr array = findFirstAbove(device, {isArray()});
    const DevicePtr owner = findOwningController(array);
    const DevicePtr controller = findFirstBelow(owner, {isArrayController()});
    FilterControllerStatus controllerStatus;
    FilterTransformationCapable transformable;
    FilterCacheStatus cacheStatus;
    if (!applySharedFilter(controllerStatus, device, result) || !applySharedFilter(transformable, device, result) ||
        !applySharedFilter(cacheStatus, device, result)) {
        return result;
    }
    // A logical drive outside any array or controller has nowhere to move from.
    if (!array || !controller) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    }
    checkArrayStatus(*array, result);
    if (!result.m_available) {
        return result;
    }
    if (!controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_MOVE_LUN_SUPPORTED,
                                              ControllerNames::ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE)) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    }
    if (hasFailedLogicalDrive(array)) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE);
    }
    const Common::shared_ptr<Core::Capability> choices = WriteMoveLogicalDrive::moveChoices(device);
    const char* const reasonName = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    if (choices->HasAttribute(reasonName)) {
        result.m_available = false;
        result.PublishAttribute(Core::Attribute(reasonName, Core::AttributeValue(choices->GetValueFor(reasonName))));
    }
    return result;
}

}  // namespace Operations
