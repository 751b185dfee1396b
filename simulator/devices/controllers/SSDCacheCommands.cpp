#include "simulator/devices/controllers/SSDCacheCommands.h"

#include <cstdint>

namespace Simulator {

namespace {

constexpr std::uint32_t SSD_CACHE_UNIT = 1;
constexpr unsigned SUB_OPERATION_SHIFT = 16;
constexpr std::uint32_t LOGICAL_DRIVE_MASK = 0xFFFF;
constexpr std::uint32_t DESTROY_FORCED = 2;
constexpr std::uint32_t DESTROY_SAFE = 3;
constexpr const char* DESTROYED = "destroyed";

CommandOutcome invalid()
{
    CommandOutcome outcome;
    outcome.commandStatus = ControllerStatus::INVALID_COMMAND;
    return outcome;
}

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

} // namespace

bool isSSDCacheCommand(const LegacyCommand& command)
{
    return (command.unit & 0xFF) == SSD_CACHE_UNIT;
}

CommandOutcome setSSDCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    const std::uint32_t subOperation = command.address >> SUB_OPERATION_SHIFT;
    if (subOperation != DESTROY_FORCED && subOperation != DESTROY_SAFE)
        return invalid();
    const unsigned number = command.address & LOGICAL_DRIVE_MASK;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        LogicalDriveDescription* cache = controller != nullptr ? cacheOfPair(*controller, number) : nullptr;
        if (cache == nullptr || cache->roles.caching.state == DESTROYED)
            return false;
        cache->roles.caching.state = DESTROYED;
        return true;
    });
    return stored ? CommandOutcome{} : writeFault();
}

} // namespace Simulator
