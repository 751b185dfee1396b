#include "simulator/devices/controllers/ControllerParameterWrites.h"

#include "simulator/devices/controllers/BootVolumeWrites.h"
#include "simulator/devices/controllers/SpareActivationCommands.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "commands/ControllerLayouts.h"
#include "commands/MonitoringLayouts.h"

namespace Simulator {

namespace {

constexpr std::uint8_t HIGH_FROM = 118;
constexpr std::uint8_t DRIVE_WRITE_CACHE_ON = 0x01;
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
    if (total == 0)
        return;
    const unsigned writePercent = std::min(WHOLE, (write * WHOLE + total / 2U) / total);
    cache.writePercent = writePercent;
    cache.readPercent = read == 0 ? 0 : WHOLE - writePercent;
}

CommandOutcome setControllerParameters(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const std::optional<CONTROLLER_PARAMETERS> record = recordOf<CONTROLLER_PARAMETERS>(command);
    if (!record)
        return invalidCommand();
    bool accepted = false;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        accepted = controller != nullptr && applyBootVolumes(*controller, command.data) &&
                   applySpareActivation(*controller, command.data);
        if (accepted) {
            ControllerTuning& tuning = controller->tuning;
            tuning.rebuildPriority = priorityName(record->bRebuildPriority);
            tuning.expandPriority = priorityName(record->bExpandPriority);
            tuning.postPromptTimeout = record->bPOSTPromptTimeout;
            tuning.driveWriteCache = (record->bDriveConfigurationFlags & DRIVE_WRITE_CACHE_ON) != 0;
        }
        return accepted;
    });
    return writeOutcome(stored, accepted, command.length);
}

CommandOutcome setSurfaceAnalysis(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const std::optional<std::uint16_t> delay = surfaceDelayOf(command);
    if (!delay)
        return invalidCommand();
    bool accepted = false;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        accepted = controller != nullptr;
        if (accepted) {
            ControllerHealth& health = controller->health;
            health.aggressiveSurfaceScan = *delay == AGGRESSIVE_DELAY;
            if (!health.aggressiveSurfaceScan)
                health.surfaceScanDelay = *delay / TENTHS_PER_SECOND;
        }
        return accepted;
    });
    return writeOutcome(stored, accepted, command.length);
}

} // namespace Simulator
