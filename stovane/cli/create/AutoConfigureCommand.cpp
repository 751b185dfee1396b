#include "cli/create/AutoConfigureCommand.h"

#include <cstdint>
#include <string>

#include "cli/CommandRefusals.h"
#include "cli/ErrorReporter.h"
#include "cli/ParameterList.h"
#include "cli/ShellServices.h"
#include "cli/StorageCLI.h"
#include "cli/StorageUTILS.h"
#include "cli/create/AutoConfigurePrerequisites.h"
#include "cli/create/CreateNames.h"
#include "common/YUDCommon.h"
#include "core/ApplicationReenumeratePredicate.h"
#include "core/CYUDModRoot.h"

namespace {

using namespace CreateNames;
using DevicePtr = Common::shared_ptr<Core::Device>;

constexpr const char* AUTO_CONFIGURE = ConfigMod::StorageSystem::OPERATION_WRITE_AUTO_CONFIGURE_STORAGE;
constexpr const char FORCED_FLAG[] = "forced";
constexpr const char NEEDS_CONTROLLER[] =
    "The autoconfig command needs a controller target, for example \"controller slot=1 autoconfig\".";
constexpr std::int32_t AUTOCONFIG_ERROR_CODE = 1;

// The controllers (and storage systems) among the targets; "controller all" also names
// failed controllers and those of other families, which have nothing to configure.
TargetList controllersAmong(const StorageUTILS& utils)
{
    TargetList controllers;
    for (const TargetEntry& entry : utils.m_targetDevices) {
        if (utils.m_facade.isDeviceType(entry.device, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER) ||
            utils.m_facade.isDeviceType(entry.device, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
            controllers.push_back(entry);
        }
    }
    return controllers;
}

void setArguments(Core::DeviceOperation& operation, const CMFacade::ParameterPairs& pairs)
{
    for (const auto& [name, value] : pairs) {
        if (value != DEFAULT_VALUE) {
            operation.SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(name.c_str(), Core::AttributeValue(value.c_str()))));
        }
    }
}

void configure(const DevicePtr& device, const std::string& raid)
{
    if (!autoConfigurationAllowed(device)) {
        return;
    }
    const CMFacade facade;
    // Without a level the configuration runs without one, so that every array it makes or
    // fills takes the level its own drive count suits best. A given level is checked against
    // the choices the controller offers; an unknown one is refused, never replaced.
    CMFacade::ParameterPairs pairs;
    if (raid != DEFAULT_VALUE) {
        pairs.emplace_back(Volume::ATTR_NAME_RAID, raid);
    }
    if (!facade.processOperationOptions(device, AUTO_CONFIGURE, pairs)) {
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = device->GetOperation(AUTO_CONFIGURE);
    setArguments(*operation, pairs);
    facade.checkOperationReturn(device->PerformOperation(operation));
    ApplicationReenumeratePredicate predicate(YUDCommon::sm_SEPDefaultDiscoveryDisabled);
    DevicePtr controller = FindTopLevelControllers(device);
    ReenumerateDevice(controller, false, predicate);
}

} // namespace

void autoConfigure(StorageCLI& session)
{
    StorageUTILS& utils = *session.m_utils;
    const std::string raid = CLI_HELPERS::takeParameterValue(utils.m_parameters, "raid", DEFAULT_VALUE);
    // No consent is asked for; a "forced" of older scripts is taken and has no effect.
    CLI_HELPERS::takeFlag(utils.m_parameters, FORCED_FLAG);
    if (utils.reportSyntaxError()) {
        return;
    }
    // A bare "autoconfig" resolves no target; the devices of an earlier command of the
    // session are still listed then and must not be configured unasked.
    if (session.m_targetWords.empty() || utils.m_targetDevices.empty()) {
        CError::reportError(NEEDS_CONTROLLER, "", AUTOCONFIG_ERROR_CODE);
        return;
    }
    const TargetList controllers = controllersAmong(utils);
    if (controllers.empty()) {
        CError::reportError(CommandRefusals::NOT_A_CONTROLLER, "", AUTOCONFIG_ERROR_CODE);
        return;
    }
    // A query changes nothing, so it needs no consent; the first controller answers it.
    if (raid == QUERY) {
        CMFacade::ParameterPairs pairs{{Volume::ATTR_NAME_RAID, raid}};
        CMFacade().processOperationOptions(controllers.front().device, AUTO_CONFIGURE, pairs);
        return;
    }
    // Once one controller has failed the others are left alone.
    for (auto entry = controllers.begin(); entry != controllers.end() && CError::m_nErrorCode == 0; ++entry) {
        configure(entry->device, raid);
    }
}

void installAutoConfigureCommand() { ShellServices::services().autoConfigure = autoConfigure; }
