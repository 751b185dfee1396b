#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "interface/TransformMoveNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/transform/WriteReplaceArray.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

bool holdsLogicalDrives(const Core::Device& device)
{
    const auto* array = dynamic_cast<const Schema::Array*>(&device);
    return array != nullptr && array->getLogicalDriveMap().count() != 0;
}

// An array whose spare is only too small for it may still have its drives replaced.
bool statusAllowsReplacement(const Core::Device& array)
{
    return array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK) ||
           array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL);
}

}  // namespace

Core::FilterReturn WriteReplaceArrayFilter::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    FilterIsDataLogicalDevice dataOnly;
    FilterIsNotCaching notCaching;
    if (!applySharedFilter(dataOnly, device, result) || !applySharedFilter(notCaching, device, result)) {
        return result;
    }
    const DevicePtr controller = findFirstBelow(findOwningController(device), {isArrayController()});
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
    if (!statusAllowsReplacement(*device)) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
    }
    if (!controller || !controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_ACE_SUPPORTED, ControllerNames::ATTR_VALUE_ACE_SUPPORTED_TRUE)) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED);
    }
    const bool failed = !findBelow(device, {isLogicalDrive(),
                                                               {LogicalDriveNames::ATTR_NAME_STATUS,
                                                                LogicalDriveNames::ATTR_VALUE_STATUS_FAILED}})
                             .empty();
    if (failed) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE);
    }
    const Common::shared_ptr<Core::Capability> choices = WriteReplaceArray::replaceChoices(device);
    const char* const reasonName = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
    if (choices->HasAttribute(reasonName)) {
        result.SetUnavailable(choices->GetValueFor(reasonName).c_str());
    }
    return result;
}

}  // namespace Operations
