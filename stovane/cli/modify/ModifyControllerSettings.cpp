#include <string>

#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/session/StorageCLI.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/StorageModNames.h"

// The controller priority, switch and number settings and the two SEP settings of modify.
namespace Modify {

namespace {

namespace Config = Interface::ConfigMod::ArrayController;
namespace Controller = Interface::StorageMod::ArrayController;

using Output::CommandRefusals::NOT_A_CONTROLLER;
// A keyword setting: its value goes as typed to one argument of the operation, whose option
// processing maps, checks and answers "?".
struct KeywordSetting {
    const char* parameter;
    const char* attribute;
    const char* operation;
    const char* deviceType;
    const char* refusal;
};

constexpr KeywordSetting REBUILD_PRIORITY{"rebuildpriority", Controller::ATTR_NAME_REBUILD_PRIORITY,
                                          Config::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS,
                                          Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER};
constexpr KeywordSetting EXPAND_PRIORITY{"expandpriority", Controller::ATTR_NAME_EXPAND_PRIORITY,
                                         Config::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS,
                                         Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER};
constexpr KeywordSetting ELEVATOR_SORT{"elevatorsort", Controller::ATTR_NAME_ELEVATOR_SORT,
                                       Config::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS,
                                       Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER};
constexpr KeywordSetting DEGRADED_PERFORMANCE_OPTIMIZATION{
    "degradedperformanceoptimization", Controller::ATTR_NAME_DEGRADED_PERFORMANCE_OPTIMIZATION,
    Config::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
    Output::CommandRefusals::NOT_A_CONTROLLER};
constexpr KeywordSetting INCONSISTENCY_REPAIR_POLICY{
    "inconsistencyrepairpolicy", Controller::ATTR_NAME_INCONSISTENCY_REPAIR_POLICY,
    Config::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
    Output::CommandRefusals::NOT_A_CONTROLLER};
constexpr KeywordSetting QUEUE_DEPTH{"queuedepth", Controller::ATTR_NAME_QUEUE_DEPTH,
                                     Config::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS,
                                     Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER};
constexpr KeywordSetting CONFIGURATION_MODE{"configurationmode", Interface::ConfigMod::SEP::ATTR_NAME_CONFIGURATION_MODE,
                                            Interface::ConfigMod::SEP::OPERATION_WRITE_SET_SEP_CONFIGURATION_MODE,
                                            Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, Output::CommandRefusals::NOT_A_SEP};
constexpr KeywordSetting SEP_ZONING{"sepzoning", Interface::ConfigMod::SEP::ATTR_NAME_ENABLE_SEP_ZONING,
                                    Interface::ConfigMod::SEP::OPERATION_WRITE_SET_SEP_ZONING,
                                    Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, Output::CommandRefusals::NOT_A_SEP};

void runKeywordSetting(ModifyRun& run, const KeywordSetting& setting)
{
    run.utils.modifyOptionParameter(setting.parameter, setting.attribute, setting.operation, setting.deviceType,
                                    setting.refusal);
}

// An on/off setting that the controller's firmware must support: its attribute with the
// values for enable and disable, the private flags that allow it (the second may be null),
// its operation and the refusal of a value that is no switch word.
struct SwitchSetting {
    const char* parameter;
    Interface::FlagNames attribute;
    Interface::FlagNames support;
    const char* secondSupportName;
    const char* secondSupportValue;
    const char* operation;
    const char* message;
};

constexpr SwitchSetting WAIT_FOR_CACHE_ROOM{"waitforcacheroom",
                                            Controller::FLAG_WAIT_FOR_CACHE_ROOM,
                                            Controller::FLAG_FIRMWARE_CAN_WAIT_FOR_CACHE_ROOM,
                                            nullptr,
                                            nullptr,
                                            Config::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR,
                                            "Expecting \"waitforcacheroom=enable|disable|?\""};
constexpr SwitchSetting SURFACE_ANALYSIS_EVENT_NOTIFY{
    "surfaceanalysiseventnotify",
    Controller::FLAG_SURFACE_ANALYSIS_INCONSISTENCY_EVENT_NOTIFICATION,
    Controller::FLAG_FIRMWARE_SUPPORTS_INCONSISTENCY_EVENT_NOTIFICATION_CONTROL,
    nullptr,
    nullptr,
    Config::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS,
    "Expecting \"surfaceanalysiseventnotify=enable|disable|?\""};
constexpr SwitchSetting RAID1_WRITE_BUFFERING{
    "raid1writebuffering",
    Controller::FLAG_RAID1_WRITE_BUFFERING,
    Controller::FLAG_FIRMWARE_SUPPORTS_RAID1_WRITE_BUFFERING,
    Controller::FLAG_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING.name,
    Controller::FLAG_FIRMWARE_SUPPORTS_CONFIGURING_RAID1_WRITE_BUFFERING.whenSet,
    Config::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS,
    "Expecting \"raid1writebuffering=enable|disable|?\""};

void runSwitchSetting(ModifyRun& run, const SwitchSetting& setting)
{
    run.utils.modifyControllerParameter(setting.parameter, setting.attribute.name, setting.attribute.whenSet,
                                        setting.attribute.whenClear, setting.support.name, setting.support.whenSet,
                                        setting.secondSupportName, setting.secondSupportValue, setting.operation,
                                        setting.message);
}

using NumberHandler = void (StorageUTILS::*)(Common::shared_ptr<Core::Device> device, const std::string& value);

// A number setting: the value, the leftover check and the controller test once, then the
// per-device handler on every target device, none stopping the others.
void runNumberSetting(ModifyRun& run, const char* parameter, NumberHandler handler)
{
    StorageUTILS& utils = run.utils;
    const std::string value = CLI_HELPERS::takeParameterValue(utils.m_parameters, parameter, "");
    bool failed = false;
    utils.reportSyntaxErrorOnce(failed);
    utils.requireTargetType(failed, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER);
    if (failed) {
        return;
    }
    for (const TargetEntry& entry : utils.m_targetDevices) {
        (utils.*handler)(entry.device, value);
    }
}

} // namespace

void handleRebuildPriority(ModifyRun& run) { runKeywordSetting(run, REBUILD_PRIORITY); }
void handleElevatorSort(ModifyRun& run) { runKeywordSetting(run, ELEVATOR_SORT); }
void handleDegradedPerformanceOptimization(ModifyRun& run) { runKeywordSetting(run, DEGRADED_PERFORMANCE_OPTIMIZATION); }
void handleInconsistencyRepairPolicy(ModifyRun& run) { runKeywordSetting(run, INCONSISTENCY_REPAIR_POLICY); }
void handleQueueDepth(ModifyRun& run) { runKeywordSetting(run, QUEUE_DEPTH); }
void handleConfigurationMode(ModifyRun& run) { runKeywordSetting(run, CONFIGURATION_MODE); }
void handleSepZoning(ModifyRun& run) { runKeywordSetting(run, SEP_ZONING); }
void handleExpandPriority(ModifyRun& run) { runKeywordSetting(run, EXPAND_PRIORITY); }

void handleWaitForCacheRoom(ModifyRun& run) { runSwitchSetting(run, WAIT_FOR_CACHE_ROOM); }
void handleSurfaceAnalysisEventNotify(ModifyRun& run) { runSwitchSetting(run, SURFACE_ANALYSIS_EVENT_NOTIFY); }
void handleRaid1WriteBuffering(ModifyRun& run) { runSwitchSetting(run, RAID1_WRITE_BUFFERING); }

void handleMnpDelay(ModifyRun& run) { runNumberSetting(run, "mnpdelay", &StorageUTILS::modifyMNPDelay); }
void handlePostPromptTimeout(ModifyRun& run)
{
    runNumberSetting(run, "postprompttimeout", &StorageUTILS::modifyPostPromptTimeout);
}

} // namespace Modify
