#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/framework/SplitMirrorFilters.h"
#include "operations/planner/PlannerRules.h"
#include "operations/transform/JoinPairing.h"
#include "operations/transform/WriteJoinArray.h"

namespace Operations {

namespace {

using Join::DevicePtr;

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Masks = Interface::StorageMod;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

bool onlineSplitRefused()
{
    return Masks::GlobalCapabilityMaskClass::m_EnableZAMMasking && !Masks::GlobalCapabilityMaskClass::m_EnableOfflineSupport;
}

// The reason the array's status gives, if any: an initializing logical drive names itself.
const char* arrayStatusRefusal(const Core::Device& array)
{
    if (array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE))
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
    if (array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK) ||
        array.HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL))
        return nullptr;
    return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
}

bool holdsLogicalDrives(const Core::Device& array)
{
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(&array);
    return schemaArray != nullptr && Planner::driveCount(schemaArray->getLogicalDriveMap()) != 0;
}

// The first logical drive that cannot take part in a join: not OK, or neither RAID 0 nor,
// with N-way mirroring, RAID 1 or 1+0.
const char* logicalDriveRefusal(const DevicePtr& array)
{
    const DevicePtr controller = findOwningController(array);
    const bool nWay = controller && Join::nWayMirroring(*controller);
    for (const DevicePtr& drive : logicalDrivesBelow(array)) {
        if (!drive->HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_OK))
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK;
        if (!Join::isRaid0(*drive) && !(nWay && Join::isMirrored(*drive)))
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0;
    }
    return nullptr;
}

// Whether the array can be joined with a partner now. The tests run in a fixed order and the
// first that fails decides; the last asks the join's own choices for a partner.
class WriteJoinArrayFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const DevicePtr& array) override
    {
        Core::FilterReturn result;
        FilterIsDataLogicalDevice dataArray;
        FilterControllerStatus controllerStatus;
        FilterSplitMirrorSupported splitMirror;
        FilterIsNotCaching notCaching;
        if (!applySharedFilter(dataArray, array, result) || !applySharedFilter(controllerStatus, array, result) ||
            !applySharedFilter(splitMirror, array, result) || !applySharedFilter(notCaching, array, result))
            return result;
        if (onlineSplitRefused())
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ONLINE_SPLIT_MIRROR_NOT_SUPPORTED);
        if (const char* reason = arrayStatusRefusal(*array))
            return result.SetUnavailable(reason);
        if (!holdsLogicalDrives(*array))
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_NOT_SAVED);
        if (const char* reason = logicalDriveRefusal(array))
            return result.SetUnavailable(reason);
        WriteJoinArray operation;
        const Common::shared_ptr<Core::Capability> choices = operation.GetCapability(array);
        if (choices->BeginCapability() == choices->EndCapability())
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND);
        return result;
    }
};

}  // namespace

Common::shared_ptr<Core::Filter> WriteJoinArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteJoinArrayFilter);
}

}  // namespace Operations
