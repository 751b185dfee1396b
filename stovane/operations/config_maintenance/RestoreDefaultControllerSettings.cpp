#include "operations/config_maintenance/RestoreDefaultControllerSettings.h"

#include <algorithm>

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "common/Any.h"
#include "core/AttributeValue.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ConfigModNames.h"
#include "interface/InformationReadNames.h"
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

// The controller reads whose replies the settings and their defaults are taken from: its
// identification, cache status, redundancy, controller parameters, surface analysis and
// monitoring settings. A restore with one of them unread could not make the change a healthy
// one makes; the reads of the devices behind the controller do not touch its settings.
constexpr std::uint8_t SETTINGS_READS[] = {
    IdentifyControllerTrait::OPCODE,       SenseControllerCacheConfigStatusTrait::OPCODE,
    SenseRedundantParameterTrait::OPCODE,  SenseControllerParametersTrait::OPCODE,
    SenseSurfaceStatusTrait::OPCODE,       SenseMNPStatusTrait::OPCODE,
};

void addSettingsReads(const Core::Device& device, UnreadReads& reads)
{
    for (const UnreadRead& read : unreadInformationOf(device)) {
        const bool settings = read.kind == CommandKind::CONTROLLER &&
                              std::find(std::begin(SETTINGS_READS), std::end(SETTINGS_READS), read.opcode) != std::end(SETTINGS_READS);
        if (settings && std::find(reads.begin(), reads.end(), read) == reads.end()) {
            reads.push_back(read);
        }
    }
}

// The settings reads of the controller and of the array controllers it holds that gave nothing.
UnreadReads unreadSettingsReads(const Common::shared_ptr<Core::Device>& controller)
{
    UnreadReads reads;
    addSettingsReads(*controller, reads);
    for (const DevicePtr& inner : findBelow(controller, {isArrayController()})) {
        addSettingsReads(*inner, reads);
    }
    return reads;
}

// The refusal of a restore whose settings reads gave nothing: it names them.
Core::OperationReturn refusedForUnreadReads(const UnreadReads& reads)
{
    namespace Result = Interface::MAVEMod::OperationReturn;
    Core::OperationReturn refused{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    refused.PublishAttribute(Core::Attribute(Common::string(Result::ATTR_NAME_READS_UNREAD), Core::AttributeValue(Common::Any(reads))));
    return refused;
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
    if (const UnreadReads unread = unreadSettingsReads(controller); !unread.empty()) {
        return refusedForUnreadReads(unread);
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
