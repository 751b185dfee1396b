#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/modify/ModifyBootMessages.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "core/CYUDModRoot.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using namespace ModifyBootMessages;
namespace Controller = Interface::StorageMod::ArrayController;
using Interface::MAVEMod::Device::ATTR_NAME_TYPE;
using Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

// The first local array controller, in the tree's order, that carries the boot mark; empty
// when none does.
DevicePtr findCurrentBootController()
{
    const DevicePtr root = CYUDModRoot::GetModRoot(false);
    if (!root) {
        return root;
    }
    const Facade::DeviceQueries::DeviceList local =
        Facade::DeviceQueries::findBelow(root, {{ATTR_NAME_TYPE, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER},
                                        {Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_LOCAL}});
    for (const DevicePtr& controller : local) {
        if (Facade::DeviceQueries::hasValue(controller, Controller::ATTR_NAME_IS_BOOT_CONTROLLER,
                                    Controller::ATTR_VALUE_IS_BOOT_CONTROLLER_TRUE)) {
            return controller;
        }
    }
    return DevicePtr();
}

} // namespace

// Without any controller carrying the boot mark the target is not the boot controller
// either, so the operation is asked for as when another controller carries it.
void StorageCLI::setBootController(Common::shared_ptr<Core::Device>& target)
{
    if (!Facade::DeviceQueries::isOfType(target, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        CError::reportError(Output::CommandRefusals::NOT_A_CONTROLLER, "", ERROR_CODE);
        return;
    }
    // The search passes over devices marked deleted, so a controller found still exists.
    const DevicePtr current = findCurrentBootController();
    if (current &&
        Facade::DeviceQueries::valueOf(current, ATTR_NAME_UNIQUE_ID) == Facade::DeviceQueries::valueOf(target, ATTR_NAME_UNIQUE_ID)) {
        return;
    }
    const Common::string operationName(Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_BOOT_CONTROLLER);
    if (!target->HasOperation(operationName)) {
        CError::reportError(CMFacade().getDeviceName(target, 0) + CANNOT_BE_BOOT_CONTROLLER, "", ERROR_CODE);
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = target->GetOperation(operationName);
    m_facade.checkOperationReturn(target->PerformOperation(operation));
}
