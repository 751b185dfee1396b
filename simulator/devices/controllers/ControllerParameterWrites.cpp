#include "simulator/devices/controllers/ControllerParameterWrites.h"

#include <cstring>
#include <optional>

#include "commands/MonitoringLayouts.h"

namespace Simulator {

namespace {

// bControllerConfigurationFlags.
constexpr std::uint8_t INCONSISTENCY_REPAIR = 0x04;
constexpr std::uint8_t DEGRADED_PERFORMANCE_OPTIMIZATION = 0x08;
constexpr std::uint8_t INCONSISTENCY_NOTIFICATION = 0x10;
constexpr std::uint8_t RAID1_WRITE_BUFFERING = 0x40;
constexpr std::uint8_t REQUEST_COALESCING_OFF = 0x80;
// bDriveConfigurationFlags.
constexpr std::uint8_t FAIL_DRIVES_WITH_RERAV_ERRORS = 0x40;
constexpr std::uint16_t AUTOMATIC_QUEUE_DEPTH = 0xFFFF;
constexpr unsigned LONGEST_MNP_DELAY = 1440;
// The priority bytes the controller's replies give, and the least byte it takes as high.
constexpr std::uint8_t MEDIUM_PRIORITY = 64;
constexpr std::uint8_t LEAST_HIGH_PRIORITY = 118;

// The tuning's queue depth of the block's word: 0 for automatic (0xFFFF, or the 0 a controller
// without tuning reports); none for a depth the controller does not run.
std::optional<unsigned> queueDepthOf(std::uint16_t word)
{
    if (word == AUTOMATIC_QUEUE_DEPTH || word == 0)
        return 0;
    for (unsigned depth : {2u, 4u, 8u, 16u, 32u}) {
        if (word == depth)
            return depth;
    }
    return std::nullopt;
}

const char* priorityOf(std::uint8_t byte)
{
    if (byte == 0)
        return "low";
    return byte >= LEAST_HIGH_PRIORITY ? "high" : "medium";
}

void takeParameters(ControllerTuning& tuning, const CONTROLLER_PARAMETERS& block, unsigned queueDepth)
{
    const std::uint8_t flags = block.bControllerConfigurationFlags;
    tuning.rebuildPriority = priorityOf(block.bRebuildPriority);
    tuning.expandPriority = priorityOf(block.bExpandPriority);
    tuning.postPromptTimeout = block.bPOSTPromptTimeout;
    tuning.queueDepth = queueDepth;
    tuning.elevatorSort = block.bElevatorState == 0;
    tuning.inconsistencyRepair = (flags & INCONSISTENCY_REPAIR) != 0;
    tuning.degradedPerformanceOptimization = (flags & DEGRADED_PERFORMANCE_OPTIMIZATION) != 0;
    tuning.inconsistencyNotification = (flags & INCONSISTENCY_NOTIFICATION) != 0;
    tuning.raid1WriteBuffering = (flags & RAID1_WRITE_BUFFERING) != 0;
    tuning.requestCoalescing = (flags & REQUEST_COALESCING_OFF) == 0;
    tuning.failDrivesWithReravErrors = (block.bDriveConfigurationFlags & FAIL_DRIVES_WITH_RERAV_ERRORS) != 0;
}

} // namespace

CommandOutcome setControllerParameters(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    if (command.length < sizeof(CONTROLLER_PARAMETERS))
        return invalidCommand();
    CONTROLLER_PARAMETERS block;
    std::memcpy(&block, command.data, sizeof block);
    const std::optional<unsigned> queueDepth = queueDepthOf(block.wQueueDepth);
    if (!queueDepth)
        return invalidCommand();
    bool found = false;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        found = controller != nullptr;
        if (!found || !controller->tuning.present)
            return false;
        takeParameters(controller->tuning, block, *queueDepth);
        return true;
    });
    if (!stored)
        return writeFault();
    return found ? CommandOutcome{} : invalidCommand();
}

CommandOutcome setMNPDelay(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    if (command.length < sizeof(MNP_DELAY))
        return invalidCommand();
    MNP_DELAY record;
    std::memcpy(&record, command.data, sizeof record);
    if (record.wDelay > LONGEST_MNP_DELAY)
        return invalidCommand();
    bool accepted = false;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        accepted = controller != nullptr && controller->tuning.present;
        if (accepted)
            controller->tuning.monitorDelay = record.wDelay;
        return accepted;
    });
    return writeOutcome(stored, accepted, command.length);
}

} // namespace Simulator
