/*
 * Takes written settings records into the machine description. Each command is first decoded:
 * recordOf copies the record out if the data is long enough, and values the controller cannot run
 * are turned away as invalid before the store is touched. The change function then tests what
 * depends on the controller itself and stores the settings. Priorities, the prompt time-out and
 * the drive write cache apply to any controller, the tuning options only to one that has tuning.
 */
#include "simulator/devices/controllers/ControllerParameterWrites.h"

#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/BootVolumeWrites.h"
#include "simulator/devices/controllers/SpareActivationCommands.h"
#include "simulator/devices/controllers/StorageSystemSettingWrites.h"
#include "simulator/machine/LogicalDriveLookup.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "payload_layouts/ControllerLayouts.h"
#include "payload_layouts/MonitoringLayouts.h"

namespace Simulator {

namespace {

constexpr std::uint8_t HIGH_FROM = 118;
// bDriveConfigurationFlags.
constexpr std::uint8_t DRIVE_WRITE_CACHE_ON = 0x01;
constexpr std::uint8_t FAIL_DRIVES_WITH_RERAV_ERRORS = 0x40;
// bControllerConfigurationFlags.
constexpr std::uint8_t INCONSISTENCY_REPAIR = 0x04;
constexpr std::uint8_t DEGRADED_PERFORMANCE_OPTIMIZATION = 0x08;
constexpr std::uint8_t INCONSISTENCY_NOTIFICATION = 0x10;
constexpr std::uint8_t RAID1_WRITE_BUFFERING = 0x40;
constexpr std::uint8_t REQUEST_COALESCING_OFF = 0x80;
constexpr std::uint16_t AUTOMATIC_QUEUE_DEPTH = 0xFFFF;
constexpr unsigned LONGEST_MNP_DELAY = 1440;
constexpr std::uint32_t SURFACE_DELAY_RECORD = 0;
constexpr std::uint32_t SURFACE_STATUS_RECORD = 1;
constexpr std::uint16_t AGGRESSIVE_DELAY = 1;
constexpr unsigned TENTHS_PER_SECOND = 10;

const char* priorityName(std::uint8_t code)
{
    if (code == 0)
        return "low";
    return code >= HIGH_FROM ? "high" : "medium";
}

// The tuning's queue depth of the block's word: 0 for automatic (0xFFFF, or the 0 a controller
// without tuning reports); none for a depth the controller does not run.
std::optional<unsigned> queueDepthOf(std::uint16_t word)
{
    // This 0 is a real answer meaning automatic, distinct from the empty result for a refused
    // depth; callers test for a value, not for nonzero.
    if (word == AUTOMATIC_QUEUE_DEPTH || word == 0)
        return 0;
    // Only these exact depths pass, so 6 gives an empty result and is not rounded to a neighbour.
    for (unsigned depth : {2u, 4u, 8u, 16u, 32u}) {
        if (word == depth)
            return depth;
    }
    return std::nullopt;
}

// The tuning options of the block, which only a controller that reports them keeps.
void takeTuningOptions(ControllerTuning& tuning, const CONTROLLER_PARAMETERS& block, unsigned queueDepth)
{
    const std::uint8_t flags = block.bControllerConfigurationFlags;
    tuning.queueDepth = queueDepth;
    // Stored the other way round from the block, where 0 means sorting is on; request coalescing
    // below is inverted likewise, its bit meaning off.
    tuning.elevatorSort = block.bElevatorState == 0;
    tuning.inconsistencyRepair = (flags & INCONSISTENCY_REPAIR) != 0;
    tuning.degradedPerformanceOptimization = (flags & DEGRADED_PERFORMANCE_OPTIMIZATION) != 0;
    tuning.inconsistencyNotification = (flags & INCONSISTENCY_NOTIFICATION) != 0;
    tuning.raid1WriteBuffering = (flags & RAID1_WRITE_BUFFERING) != 0;
    tuning.requestCoalescing = (flags & REQUEST_COALESCING_OFF) == 0;
    tuning.failDrivesWithReravErrors = (block.bDriveConfigurationFlags & FAIL_DRIVES_WITH_RERAV_ERRORS) != 0;
}

// Gives a copy of the command's data as a record, or nothing when the data is too short. Longer
// data is accepted and its tail ignored. Copying avoids any demand on the buffer's alignment.
template <class Record>
std::optional<Record> recordOf(const LegacyCommand& command)
{
    if (command.length < sizeof(Record))
        return std::nullopt;
    Record record;
    std::memcpy(&record, command.data, sizeof record);
    return record;
}

// The delay word of the write; none for a record the address does not name or a short one.
std::optional<std::uint16_t> surfaceDelayOf(const LegacyCommand& command)
{
    // The address chooses the layout, and the two layouts are checked against their own sizes, so
    // a length that suffices for one may be too short for the other.
    if (command.address == SURFACE_DELAY_RECORD) {
        const std::optional<SURFACE_DELAY> record = recordOf<SURFACE_DELAY>(command);
        return record ? std::optional<std::uint16_t>(record->wDelay) : std::nullopt;
    }
    if (command.address == SURFACE_STATUS_RECORD) {
        const std::optional<SURFACE_STATUS> record = recordOf<SURFACE_STATUS>(command);
        return record ? std::optional<std::uint16_t>(record->wSurfaceDelay) : std::nullopt;
    }
    return std::nullopt;
}

constexpr unsigned WHOLE = 100;

} // namespace

void takeCacheSizes(CacheDescription& cache, std::uint16_t read, std::uint16_t write, std::uint16_t total)
{
    // Without a total there is no split to work out, and the division below needs a nonzero one;
    // the old percentages stay.
    if (total == 0)
        return;
    // Adding half the total rounds to the nearest percent: 2 of 3 gives (200 + 1) / 3 = 67,
    // leaving 33 for reading. The cap holds a write size above the total at 100.
    const unsigned writePercent = std::min(WHOLE, (write * WHOLE + total / 2U) / total);
    cache.writePercent = writePercent;
    // With no read size the two need not add up to 100: a write size of 1 in 2 gives 50 for
    // writing and 0 for reading.
    cache.readPercent = read == 0 ? 0 : WHOLE - writePercent;
}

CommandOutcome setControllerParameters(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const std::optional<CONTROLLER_PARAMETERS> record = recordOf<CONTROLLER_PARAMETERS>(command);
    // An absent record gives an absent depth, so the single test below covers both and the record
    // can be dereferenced from there on. The depth is checked even for a controller that will not
    // store it.
    const std::optional<unsigned> queueDepth = record ? queueDepthOf(record->wQueueDepth) : std::nullopt;
    if (!queueDepth)
        return invalidCommand();
    const auto change = [&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        // Works on the whole machine because the name and host-bus-adapter mode step needs it. The
        // steps run left to right and stop at the first refusal, before any setting below is
        // assigned.
        if (controller == nullptr || !applyBootVolumes(*controller, command.data) ||
            !applySpareActivation(*controller, command.data) || !applyBoxNameAndHbaMode(machine, *controller, *record))
            return Write::refused;
        ControllerTuning& tuning = controller->tuning;
        tuning.rebuildPriority = priorityName(record->bRebuildPriority);
        tuning.expandPriority = priorityName(record->bExpandPriority);
        tuning.postPromptTimeout = record->bPOSTPromptTimeout;
        // Depends on the logical drives the controller has now, so the same record can give a
        // different result on an empty controller.
        tuning.driveWriteCache =
            holdsLogicalDrives(*controller) && (record->bDriveConfigurationFlags & DRIVE_WRITE_CACHE_ON) != 0;
        if (tuning.present)
            takeTuningOptions(tuning, *record, *queueDepth);
        return Write::changed;
    };
    return writeThrough(store, change, dataTaken(command.length));
}

CommandOutcome setMNPDelay(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const std::optional<MNP_DELAY> record = recordOf<MNP_DELAY>(command);
    // The range is a property of the command and is checked here; whether the controller has
    // tuning is known only inside the change.
    if (!record || record->wDelay > LONGEST_MNP_DELAY)
        return invalidCommand();
    const auto change = [&](ControllerDescription& controller) {
        if (!controller.tuning.present)
            return Write::refused;
        controller.tuning.monitorDelay = record->wDelay;
        return Write::changed;
    };
    return writeThrough(store, path, change, dataTaken(command.length));
}

CommandOutcome setSurfaceAnalysis(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const std::optional<std::uint16_t> delay = surfaceDelayOf(command);
    if (!delay)
        return invalidCommand();
    const auto change = [&](ControllerDescription& controller) {
        ControllerHealth& health = controller.health;
        // Delay 1 only turns the aggressive mode on and keeps the stored idle delay. Any other
        // value turns the mode off and is cut to whole seconds: 35 tenths become 3, and 0 becomes
        // 0.
        health.aggressiveSurfaceScan = *delay == AGGRESSIVE_DELAY;
        if (!health.aggressiveSurfaceScan)
            health.surfaceScanDelay = *delay / TENTHS_PER_SECOND;
        return Write::changed;
    };
    return writeThrough(store, path, change, dataTaken(command.length));
}

} // namespace Simulator
