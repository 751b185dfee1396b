#include "simulator/devices/controllers/LegacyCommandTable.h"

#include <algorithm>
#include <iterator>
#include <type_traits>

#include "simulator/devices/controllers/BackgroundTransformations.h"
#include "simulator/devices/controllers/ControllerControlCommands.h"
#include "simulator/devices/controllers/ControllerParameterWrites.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/devices/controllers/DriveControlCommands.h"
#include "simulator/devices/controllers/DriveEraseCommands.h"
#include "simulator/devices/controllers/DriveLogReplies.h"
#include "simulator/devices/controllers/EnclosureReplies.h"
#include "simulator/devices/controllers/InformationReplies.h"
#include "simulator/devices/controllers/InitiatorReplies.h"
#include "simulator/devices/controllers/LegacyCommandSet.h"
#include "simulator/devices/controllers/LocalNvramReplies.h"
#include "simulator/devices/controllers/LogicalDriveEraseCompletion.h"
#include "simulator/devices/controllers/LogicalDriveIdentityWrites.h"
#include "simulator/devices/controllers/MNPStatisticsCommands.h"
#include "simulator/devices/controllers/MaintenanceCommands.h"
#include "simulator/devices/controllers/MonitoringViolationReplies.h"
#include "simulator/devices/controllers/PerformanceMonitoringCommands.h"
#include "simulator/devices/controllers/SSDCacheCommands.h"
#include "simulator/devices/controllers/ServerNameWrites.h"
#include "simulator/devices/controllers/SplitMirrorCommands.h"
#include "simulator/devices/controllers/StorageSystemSettingWrites.h"
#include "simulator/devices/controllers/VolumeProfileReplies.h"

namespace Simulator {

namespace {

// Hands a command to its handler in the form the handler takes: a reply from the controller,
// a reply from the whole machine, or a change through the store.
template <auto handler>
CommandOutcome call(const LegacyCall& call)
{
    if constexpr (std::is_invocable_v<decltype(handler), const ControllerDescription&, const LegacyCommand&>)
        return handler(call.controller, call.command);
    else if constexpr (std::is_invocable_v<decltype(handler), const Machine&, const ControllerPath&, const LegacyCommand&>)
        return handler(call.store.machine(), call.path, call.command);
    else
        return handler(call.store, call.path, call.command);
}

// Sense and Set Cache Configuration with the solid-state cache's unit are its commands.
CommandOutcome senseCacheConfiguration(const LegacyCall& call)
{
    if (isSSDCacheCommand(call.command))
        return solidStateCache(call.controller, call.command);
    return cacheConfiguration(call.controller, call.command);
}

CommandOutcome setCacheConfiguration(const LegacyCall& call)
{
    if (isSSDCacheCommand(call.command))
        return setSSDCache(call.store, call.path, call.command);
    return setCache(call.store, call.path, call.command);
}

constexpr auto read = LegacyDirection::read;
constexpr auto write = LegacyDirection::write;
constexpr auto either = LegacyDirection::either;

constexpr LegacyRoute ROUTES[] = {
    {IDENTIFY_LOGICAL_DRIVE_OPCODE, read, call<identifyLogicalDrive>},
    {IDENTIFY_CONTROLLER_OPCODE, read, call<identifyController>},
    {SENSE_LOGICAL_DRIVE_STATUS_OPCODE, read, call<logicalDriveStatus>},
    {IDENTIFY_PHYSICAL_DRIVE_OPCODE, read, call<identifyPhysicalDrive>},
    {SET_MAINTENANCE_OPCODE, write, call<setMaintenance>},
    {SENSE_MAINTENANCE_OPCODE, read, call<senseMaintenance>},
    {READ_LOGICAL_DRIVE_OPCODE, read, call<readLogicalDrive>},
    {WRITE_LOGICAL_DRIVE_OPCODE, write, call<writeLogicalDrive>},
    {LOCAL_NVRAM_OPCODE, read, call<localNvram>},
    {SENSE_CONFIGURATION_OPCODE, read, call<senseConfiguration>},
    {SET_CONFIGURATION_OPCODE, write, call<setConfiguration>},
    {BYPASS_VOLUME_STATE_OPCODE, either, call<bypassVolumeState>},
    {CHANGE_CONFIGURATION_OPCODE, write, call<changeConfiguration>},
    {SENSE_ORIGINAL_CONFIGURATION_OPCODE, read, call<senseConfiguration>},
    {REORDER_LOGICAL_DRIVES_OPCODE, write, call<reorderLogicalDrives>},
    {LABEL_LOGICAL_DRIVE_OPCODE, write, call<labelLogicalDrive>},
    {SENSE_EXPANSION_ABILITY_OPCODE, read, call<expansionAbility>},
    {MIRROR_DRIVE_PAIR_INFO_OPCODE, read, call<mirrorDrivePairs>},
    {JOIN_SPLIT_LOGICAL_DRIVE, write, call<joinSplitLogicalDrive>},
    {SET_SURFACE_ANALYSIS, write, call<setSurfaceAnalysis>},
    {SET_MNP_DELAY, write, call<setMNPDelay>},
    {SET_CONTROLLER_PARAMETERS, write, call<setControllerParameters>},
    {SENSE_CONTROLLER_PARAMETERS_OPCODE, read, call<controllerParameters>},
    {SENSE_BUS_PARAMETERS_OPCODE, read, call<busParameters>},
    {SENSE_SUBSYSTEM_INFORMATION_OPCODE, read, call<subsystemInformation>},
    {SENSE_EXTERNAL_BOX_PARAMETERS_OPCODE, read, call<externalBoxParameters>},
    {SENSE_SURFACE_STATUS_OPCODE, read, call<surfaceStatus>},
    {SENSE_MNP_STATUS_OPCODE, read, call<monitoringStatus>},
    {SET_REDUNDANT_PARAMETERS, write, call<setRedundantParameters>},
    {SENSE_REDUNDANT_PARAMETERS_OPCODE, read, call<redundantParameters>},
    {DISABLE_OTHER_CONTROLLER_OPCODE, either, call<disableOtherController>},
    {PASS_THROUGH_SPECIAL_INQUIRY_OPCODE, read, call<passThroughSpecialInquiry>},
    {PAUSE_BACKGROUND_ACTIVITY_OPCODE, either, call<backgroundActivity>},
    {RESUME_BACKGROUND_ACTIVITY_OPCODE, either, call<backgroundActivity>},
    {SENSE_MNP_STATISTICS_OPCODE, read, call<senseMNPStatistics>},
    {RESET_MNP_STATISTICS_OPCODE, write, call<resetMNPStatistics>},
    {SENSE_MNP_VIOLATIONS_OPCODE, read, call<senseMonitoringViolations>},
    {MNP_PARAMETER_CONTROL_OPCODE, read, call<mnpParameterControl>},
    {PHYSICAL_DRIVE_ERROR_LOG_OPCODE, read, call<physicalDriveErrorLog>},
    {START_MONITORING_OPCODE, either, call<startMonitoring>},
    {SAMPLE_MONITORING_OPCODE, read, call<sampleMonitoring>},
    {STOP_MONITORING_OPCODE, either, call<stopMonitoring>},
    {READ_VOLUME_PROFILE_DATA_OPCODE, read, call<readVolumeProfile>},
    {SET_CACHE_CONFIGURATION_OPCODE, write, setCacheConfiguration},
    {SENSE_CACHE_CONFIGURATION_OPCODE, read, senseCacheConfiguration},
    {FLUSH_DISABLE_CACHE_OPCODE, write, call<flushDisableCache>},
    {LOCK_MANAGEMENT_OPCODE, read, call<lockManagement>},
    {WRITE_SERVER_NAMES, write, call<writeServerNames>},
    {READ_SERVER_NAMES_OPCODE, read, call<readServerNames>},
    {GET_LOGGED_IN_DEVICES_OPCODE, read, call<loggedInDevices>},
    {ACCEPT_MEDIA_EXCHANGE_OPCODE, either, call<acceptMediaExchange>},
    {ERASE_DRIVE, write, call<eraseDrive>},
    {SENSE_ERASE_PROGRESS_OPCODE, read, call<eraseProgress>},
    {FAIL_PHYSICAL_DRIVE_OPCODE, write, call<failPhysicalDrive>},
    {SET_MNP_STATISTICS_OPCODE, write, call<setMNPStatistics>},
};

bool takes(LegacyDirection direction, bool toController)
{
    return direction == LegacyDirection::either || (direction == LegacyDirection::write) == toController;
}

} // namespace

std::span<const LegacyRoute> legacyRoutes() { return ROUTES; }

const LegacyRoute* legacyRouteOf(std::uint8_t opcode, bool toController)
{
    const auto route = std::find_if(std::begin(ROUTES), std::end(ROUTES), [&](const LegacyRoute& candidate) {
        return candidate.opcode == opcode && takes(candidate.direction, toController);
    });
    return route != std::end(ROUTES) ? &*route : nullptr;
}

CommandOutcome runLegacyCommand(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    settleLogicalDriveErases(store, path);
    const ControllerDescription* controller = controllerAt(store.machine(), path);
    const LegacyRoute* route = legacyRouteOf(command.opcode, command.toController);
    if (controller == nullptr || route == nullptr)
        return invalidCommand();
    return route->handler({store, path, *controller, command});
}

} // namespace Simulator
