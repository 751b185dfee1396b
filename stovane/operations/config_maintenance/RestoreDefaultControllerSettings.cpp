#include "operations/config_maintenance/RestoreDefaultControllerSettings.h"

#include <algorithm>

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "core/AttributeValue.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_info/IdentifyControllerRules.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

namespace {

namespace Settings = Interface::ConfigMod::StorageSystem;
namespace SystemNames = Interface::StorageMod::StorageSystem;
namespace CacheNames = Interface::ConfigMod::ArrayController;

// One settings operation of the restore: its name, the one argument it is given (none: the
// defaults of its capability), and whether its result counts.
struct Step {
    const char* operation;
    const char* argumentName;
    const char* argumentValue;
    bool resultCounts;
};

constexpr Step STEPS[] = {
    {Settings::OPERATION_WRITE_SET_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE, nullptr, nullptr, true},
    {Settings::OPERATION_WRITE_SET_DRIVE_WRITE_CACHE, CacheNames::ATTR_NAME_DRIVE_WRITE_CACHE,
     CacheNames::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED, true},
    {Settings::OPERATION_WRITE_MANAGE_SSP_STATE, SystemNames::ATTR_NAME_SSP_STATE, SystemNames::ATTR_VALUE_SSP_STATE_DISABLED,
     true},
    {Settings::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS, nullptr, nullptr, true},
    {Settings::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS, nullptr, nullptr, true},
    {Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SPARE_MODE, nullptr, nullptr, false},
};

// Whether discovery took every information read of the controller and of the array
// controllers it holds: the defaults the settings get back come from what those reads show,
// so a restore with one missing could not make the change a healthy one makes.
bool informationRead(const Common::shared_ptr<Core::Device>& controller)
{
    if (!unreadInformationOf(*controller).empty()) {
        return false;
    }
    const Devices held = findBelow(controller, {isArrayController()});
    return std::none_of(held.begin(), held.end(), [](const DevicePtr& inner) { return !unreadInformationOf(*inner).empty(); });
}

void giveArguments(const Step& step, Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& controller)
{
    if (step.argumentName == nullptr) {
        operation.CheckCapability(controller);
        return;
    }
    operation.SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Common::string(step.argumentName), Core::AttributeValue(step.argumentValue))));
}

}  // namespace

Core::OperationReturn restoreDefaultControllerSettings(const Common::shared_ptr<Core::Device>& controller)
{
    Core::OperationReturn result;
    if (!controller) {
        return result;
    }
    if (!informationRead(controller)) {
        return Core::OperationReturn(Common::string(Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE));
    }
    for (const Step& step : STEPS) {
        if (!result.IsSuccess()) {
            break;
        }
        if (!controller->HasOperation(step.operation)) {
            continue;
        }
        const Common::shared_ptr<Core::DeviceOperation> operation = controller->GetOperation(step.operation);
        giveArguments(step, *operation, controller);
        Core::OperationReturn performed = controller->PerformOperation(operation);
        if (!step.resultCounts) {
            continue;
        }
        if (!performed.IsSuccess()) {
            performed.PublishAttribute(Core::Attribute(Interface::ConfigMod::OperationReturn::ATTR_NAME_FAILED_OPERATION_NAME,
                                                       Core::AttributeValue(step.operation)));
        }
        result = performed;
    }
    return result;
}

bool controllerHoldsOnly(TOLKDevice& channel, std::uint32_t logicalDrives, Core::OperationReturn& result)
{
    SenseControllerCommand<IdentifyControllerTrait> identify;
    if (!executeWholeRead(identify, channel, result)) {
        return false;
    }
    return configuredLogicalDriveCount(ReplyFields(identify.buffer())) <= logicalDrives;
}

}  // namespace Operations
