/*
 * Supplies single checks on a device that erase filters can chain. A check that sets a reason
 * itself returns false after storing it in the result, and true without touching the result;
 * controllerReady leaves that to the shared filters it runs. eraseCompleted is a plain test that
 * reports no reason.
 */
#include "operations/maintenance/EraseFilterSteps.h"

#include "core/DeviceAssociation.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveEraseNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"

namespace Operations::EraseFilterSteps {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace Logical = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// Both backup kinds count, the orphaned one included, but only on a device whose type is array.
bool isBackupArray(const Core::Device& array)
{
    return array.HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, ArrayNames::ATTR_VALUE_TYPE_ARRAY) &&
           (array.HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN) ||
            array.HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP));
}

} // namespace

bool notRemote(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result)
{
    if (!device->HasAttributeAndIs(ControllerNames::ATTR_NAME_LOCATION, ControllerNames::ATTR_VALUE_LOCATION_REMOTE)) {
        return true;
    }
    result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
    return false;
}

bool notInBackupArray(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result)
{
    // A device without this association passes; testing first keeps GetAssociation from being
    // asked for one that is not there.
    if (!device->HasAssociation(ArrayNames::ASSOCIATION_DATA_DRIVE)) {
        return true;
    }
    const Common::shared_ptr<Core::DeviceAssociation> arrays = device->GetAssociation(ArrayNames::ASSOCIATION_DATA_DRIVE);
    for (auto array = arrays->BeginDevice(); array != arrays->EndDevice(); ++array) {
        // One backup array is enough to refuse. The pointer is tested first because the entry is
        // dereferenced for the call.
        if (*array && isBackupArray(**array)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
            return false;
        }
    }
    return true;
}

bool controllerReady(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result)
{
    FilterControllerStatus controllerStatus;
    FilterIsVirtualStateCacheEmpty cacheEmpty;
    // The && stops at the first filter that fails, so the cache check does not run after a failed
    // status check and cannot replace its reason.
    return applySharedFilter(controllerStatus, device, result) && applySharedFilter(cacheEmpty, device, result);
}

bool hasEraseStatus(const Common::shared_ptr<Core::Device>& device, Core::FilterReturn& result)
{
    if (device->HasAttribute(Logical::ATTR_NAME_ERASE_STATUS)) {
        return true;
    }
    result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVE_ERASE_NOT_RUNNING);
    return false;
}

// False covers both a missing status and a status other than completed; hasEraseStatus tells the
// two apart.
bool eraseCompleted(const Core::Device& device)
{
    return device.HasAttributeAndIs(Logical::ATTR_NAME_ERASE_STATUS, Logical::ATTR_VALUE_ERASE_STATUS_COMPLETED);
}

} // namespace Operations::EraseFilterSteps
