#include "operations/control/PerformanceMonitoringAvailability.h"

#include "common/NumberParsing.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;

bool hasLogicalDrives(const Core::Device& controller)
{
    return controller.HasAttribute(Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT) &&
           Common::toNumber<unsigned int>(controller.GetValueFor(Controller::ATTR_NAME_LOGICAL_DRIVE_COUNT)) != 0;
}

} // namespace

bool performanceMonitoringApplies(const Common::shared_ptr<Core::Device>& controller, Core::FilterReturn& result)
{
    if (!controller || controller->HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE)) {
        result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return false;
    }
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(controller);
    if (!owner) {
        result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        return false;
    }
    if (!hasLogicalDrives(*owner)) {
        result.SetUnavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
        return false;
    }
    return true;
}

} // namespace Operations
