#include "simulator/devices/controllers/SSDCacheCommands.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/WriteThrough.h"
#include "simulator/devices/controllers/CachingReplies.h"
#include "simulator/machine/VolumeConsistency.h"

namespace Simulator {

namespace {

constexpr std::uint32_t SSD_CACHE_UNIT = 1;
constexpr unsigned SUB_OPERATION_SHIFT = 16;
constexpr std::uint32_t LOGICAL_DRIVE_MASK = 0xFFFF;
constexpr std::uint32_t CREATE = 1;
constexpr std::uint32_t DESTROY_FORCED = 2;
constexpr std::uint32_t DESTROY_SAFE = 3;
constexpr const char* DESTROYED = "destroyed";
constexpr std::uint32_t LINE_SIZES[] = {32, 64, 128, 256, 512};

// The cache logical drive of the pair the logical drive belongs to, as cache or as cached.
LogicalDriveDescription* cacheOfPair(ControllerDescription& controller, unsigned number)
{
    for (ArrayDescription& array : controller.arrays) {
        for (LogicalDriveDescription& drive : array.logicalDrives) {
            const std::optional<unsigned> primary = drive.roles.caching.primary;
            if (primary && (drive.number == number || *primary == number))
                return &drive;
        }
    }
    return nullptr;
}

// Makes the addressed logical drive the cache of the record's primary logical drive. Refused
// unless the pair is one the machine file could describe: a controller with solid-state
// caching, a cache on solid-state drives, a primary that is neither a cache nor cached, a
// known algorithm, write policy and line size.
bool createCache(ControllerDescription& controller, unsigned number, const LU_CACHE_CREATE& record)
{
    LogicalDriveDescription* cache = logicalDriveToChange(controller, number);
    if (cache == nullptr || cache->roles.caching.primary)
        return false;
    const std::uint32_t lineSize = record.dwCacheLineSizeBlocks;
    if (std::find(std::begin(LINE_SIZES), std::end(LINE_SIZES), lineSize) == std::end(LINE_SIZES))
        return false;
    CachingDescription caching;
    if (!takeCacheCodes(caching, record.bCachingAlgorithm, record.bWritePolicy))
        return false;
    caching.primary = record.wPrimaryLUN;
    caching.lineSize = lineSize;
    cache->roles.caching = caching;
    ReadProblem problem;
    checkCaching(controller, "controller", problem);
    return !problem.found();
}

} // namespace

bool isSSDCacheCommand(const LegacyCommand& command)
{
    return (command.unit & 0xFF) == SSD_CACHE_UNIT;
}

CommandOutcome createSSDCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command, unsigned number)
{
    if (command.length < sizeof(LU_CACHE_CREATE))
        return invalidCommand();
    LU_CACHE_CREATE record;
    std::memcpy(&record, command.data, sizeof record);
    const auto change = [&](ControllerDescription& controller) { return acceptedIf(createCache(controller, number, record)); };
    return writeThrough(store, path, change, CommandOutcome{});
}

CommandOutcome setSSDCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const std::uint32_t subOperation = command.address >> SUB_OPERATION_SHIFT;
    const unsigned number = command.address & LOGICAL_DRIVE_MASK;
    if (subOperation == CREATE)
        return createSSDCache(store, path, command, number);
    if (subOperation != DESTROY_FORCED && subOperation != DESTROY_SAFE)
        return invalidCommand();
    const auto change = [&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        LogicalDriveDescription* cache = controller != nullptr ? cacheOfPair(*controller, number) : nullptr;
        if (cache == nullptr || cache->roles.caching.state == DESTROYED)
            return Write::unchanged;
        cache->roles.caching.state = DESTROYED;
        return Write::changed;
    };
    return writeThrough(store, change, CommandOutcome{});
}

} // namespace Simulator
