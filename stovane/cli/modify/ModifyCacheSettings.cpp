#include <string>

#include "cli/modify/ModifyControllerHandlers.h"
#include "cli/modify/ModifyOfflineEnvironment.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "cli/session/StorageCLI.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerSettingNames.h"
#include "interface/StorageModNames.h"

// The cache settings of modify: the cache ratio, the drives' own write cache, the write
// cache without backup power and the split read cache.
namespace Modify {

namespace {

namespace Config = Interface::ConfigMod::ArrayController;
namespace Controller = Interface::StorageMod::ArrayController;
using Output::CommandRefusals::NOT_A_CONTROLLER;

constexpr const char CACHE_RATIO_PARAMETER[] = "cacheratio";
constexpr const char DRIVE_WRITE_CACHE_PARAMETER[] = "drivewritecache";
constexpr const char NO_BATTERY_WRITE_CACHE_PARAMETER[] = "nobatterywritecache";
constexpr const char READ_CACHE_PARAMETER[] = "readcache";
constexpr const char ENABLE[] = "enable";
// What the user agrees to with "forced" (never shown: without it the command is refused).
constexpr const char DRIVE_WRITE_CACHE_RISK[] =
    "Enabling the write cache of physical drives can lose data on a power failure unless the power is protected and "
    "the data is mirrored across storage enclosures. Continue?";
constexpr std::int32_t SETTING_ERROR_CODE = 1;

// The value, the leftover check and the controller test on the first target device; true when
// the setting may go on.
bool takeControllerSetting(ModifyRun& run, const char* parameter, std::string& value)
{
    value = CLI_HELPERS::takeParameterValue(run.utils.m_parameters, parameter, "");
    run.utils.reportSyntaxErrorOnce(run.failed);
    run.utils.requireTargetType(run.failed, Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER);
    return !run.failed;
}

} // namespace

void handleCacheRatio(ModifyRun& run)
{
    run.utils.modifyOptionParameter(CACHE_RATIO_PARAMETER, Controller::ATTR_NAME_CACHE_RATIO_READ_PERCENT,
                                    Config::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS,
                                    Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, Output::CommandRefusals::NOT_A_CONTROLLER);
}

void handleDriveWriteCache(ModifyRun& run)
{
    std::string value;
    takeControllerSetting(run, DRIVE_WRITE_CACHE_PARAMETER, value);
    if (value == ENABLE) {
        run.utils.requireForcedEnvironment(run.failed, run.forced, DRIVE_WRITE_CACHE_RISK);
    }
    if (run.failed) {
        return;
    }
    run.utils.performOperationOnTargets(Config::OPERATION_WRITE_SET_DRIVE_WRITE_CACHE,
                                        {{Config::ATTR_NAME_DRIVE_WRITE_CACHE, value}});
}

void handleNoBatteryWriteCache(ModifyRun& run)
{
    std::string value;
    if (!takeControllerSetting(run, NO_BATTERY_WRITE_CACHE_PARAMETER, value)) {
        return;
    }
    for (const TargetEntry& entry : run.utils.m_targetDevices) {
        run.cli.setNoBatteryWriteCache(entry.device, value);
    }
}

// Only in the offline environment; no kind test: a device without the operation is refused
// by the option processing.
void handleReadCache(ModifyRun& run)
{
    if (!requireOfflineEnvironment()) {
        return;
    }
    const std::string value = CLI_HELPERS::takeParameterValue(run.utils.m_parameters, READ_CACHE_PARAMETER, "");
    run.utils.reportSyntaxErrorOnce(run.failed);
    if (run.failed) {
        return;
    }
    run.utils.performOperationOnTargets(Config::OPERATION_WRITE_SET_SPLIT_READCACHE,
                                        {{Config::ATTR_NAME_TQHRAC, value}});
}

} // namespace Modify
