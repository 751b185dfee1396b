/*
 * Decides whether an array can be shrunk in its present state and hands that decision to the
 * shrink operation as a filter. Apply carries one result through shared filters, tests of the
 * array and its controller, and finally the computation of the shrink choices. A test that objects
 * ends the run with its reason in the result, so later tests may count on the earlier ones having
 * passed.
 */
#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/planner/PlannerRules.h"
#include "operations/transform/WriteShrinkArray.h"

namespace Operations {

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Unavailable = Interface::MAVEMod::UnavailableOperationReason;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// Reads the array's own logical drive map, not its children. A device that is not an array counts
// as holding none.
bool holdsLogicalDrives(const Core::Device& array)
{
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(&array);
    return schemaArray != nullptr && Planner::driveCount(schemaArray->getLogicalDriveMap()) != 0;
}

// A single failed logical drive below the array is enough; the pointer found serves only as a yes
// or no.
bool hasFailedLogicalDrive(const DevicePtr& array)
{
    return static_cast<bool>(findFirstBelow(
        array, {isLogicalDrive(), {DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED}}));
}

// Whether drives may be taken out of the array now. The tests run in a fixed order and the
// first that fails decides; the last is the shrink choices' own reason, computed by an
// operation of the filter's own so that the filter never outlives what it asks.
class WriteShrinkArrayFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const DevicePtr& array) override
    {
        Core::FilterReturn result;
        FilterIsDataLogicalDevice dataArray;
        FilterIsNotCaching notCaching;
        // The short circuit matters: once a filter objects, the next one does not run and cannot
        // replace the reason in the shared result.
        if (!applySharedFilter(dataArray, array, result) || !applySharedFilter(notCaching, array, result))
            return result;
        const DevicePtr arrayController = findFirstBelow(findOwningController(array), {isArrayController()});
        // No specific reason is given for an array without logical drives. The array is
        // dereferenced here, so it must not be null.
        if (!holdsLogicalDrives(*array))
            return result.SetUnavailable(Unavailable::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        FilterControllerStatus controllerStatus;
        FilterTransformationCapable transformationCapable;
        FilterCacheStatus cacheStatus;
        if (!applySharedFilter(controllerStatus, array, result) || !applySharedFilter(transformationCapable, array, result) ||
            !applySharedFilter(cacheStatus, array, result))
            return result;
        if (!array->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK))
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
        // The controller was looked up earlier but is first needed here; finding none is treated
        // like a controller without the support.
        if (!arrayController ||
            !arrayController->HasPrivateAttributeAndIs(Controller::ATTR_NAME_ACE_SUPPORTED, Controller::ATTR_VALUE_ACE_SUPPORTED_TRUE))
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED);
        if (hasFailedLogicalDrive(array))
            return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE);
        // Needs nothing from the operation that supplied the filter, as GetCapability works from
        // the device alone. It walks the logical drives and their space, so the simpler state
        // tests come first.
        WriteShrinkArray operation;
        const Common::shared_ptr<Core::Capability> choices = operation.GetCapability(array);
        // The choices carry a reason only when no shrink type is possible. If one of two types is
        // possible, the reason has been withdrawn and the result stays as it was.
        if (choices->HasAttribute(Unavailable::ATTR_NAME_UNAVAILABLE_REASON))
            result.SetUnavailable(choices->GetValueFor(Unavailable::ATTR_NAME_UNAVAILABLE_REASON).c_str());
        return result;
    }
};

}  // namespace

// Each call makes a new filter, which has no fields of its own and so keeps nothing between runs.
Common::shared_ptr<Core::Filter> WriteShrinkArray::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteShrinkArrayFilter);
}

}  // namespace Operations
