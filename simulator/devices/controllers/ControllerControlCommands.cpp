#include "simulator/devices/controllers/ControllerControlCommands.h"

#include <cstring>

#include "simulator/devices/ByteFields.h"

namespace Simulator {

namespace {

constexpr std::uint8_t FLUSH_DISABLE_CACHE = 0xC2;
constexpr std::uint8_t DISABLE_OTHER_CONTROLLER = 0x89;
constexpr std::uint8_t LOCK_MANAGEMENT = 0xD4;

// The cache disable code of a cache the flush/disable command turned off.
constexpr unsigned DISABLED_BY_COMMAND = 2;
// The redundancy failure reason of a pair whose partner is gone.
constexpr unsigned PARTNER_NOT_INSTALLED = 1;

constexpr std::uint32_t RELEASE_REQUEST = 0x80000000;
constexpr std::uint32_t GRANTED = 1;
constexpr std::uint32_t HELD_BY_OTHER = 4;
constexpr std::uint32_t ALREADY_HELD = 8;

constexpr char THIS_HOST[] = "this host";
constexpr char ANOTHER_HOST[] = "another host";

CommandOutcome flushDisableCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    std::uint16_t disable = 0;
    if (!command.toController || command.length < sizeof disable)
        return invalidCommand();
    std::memcpy(&disable, command.data, sizeof disable);
    bool accepted = false;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        accepted = controller != nullptr && controller->cache.sizeMiB != 0;
        if (!accepted)
            return false;
        CacheDescription& cache = controller->cache;
        if (disable != 0 && !cache.disableCode) {
            cache.disableCode = DISABLED_BY_COMMAND;
            cache.permanentlyDisabled = false;
            return true;
        }
        if (disable == 0 && cache.disableCode == DISABLED_BY_COMMAND) {
            cache.disableCode.reset();
            return true;
        }
        return false;
    });
    return writeOutcome(stored, accepted, command.length);
}

CommandOutcome disableOtherController(MachineStore& store, const ControllerPath& path)
{
    bool accepted = false;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        RedundancyDescription* redundancy = controller != nullptr ? &controller->roles.redundancy : nullptr;
        accepted = redundancy != nullptr && redundancy->present() && redundancy->preferred && redundancy->disableOther;
        if (!accepted || redundancy->failureReason == PARTNER_NOT_INSTALLED)
            return false;
        redundancy->failureReason = PARTNER_NOT_INSTALLED;
        return true;
    });
    if (!stored)
        return writeFault();
    return accepted ? CommandOutcome{} : invalidCommand();
}

// The answer code of a request and the holder the lock has after it.
std::uint32_t settleLock(std::string& holder, bool release)
{
    if (holder == ANOTHER_HOST)
        return HELD_BY_OTHER;
    if (release) {
        holder.clear();
        return GRANTED;
    }
    if (holder == THIS_HOST)
        return ALREADY_HELD;
    holder = THIS_HOST;
    return GRANTED;
}

CommandOutcome lockManagement(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    if (command.toController)
        return invalidCommand();
    bool accepted = false;
    std::uint32_t answer = 0;
    const bool stored = store.update([&](Machine& machine) {
        ControllerDescription* controller = controllerAt(machine, path);
        accepted = controller != nullptr && controller->driver == "fibre";
        if (!accepted)
            return false;
        std::string& holder = controller->roles.configurationLock;
        const std::string before = holder;
        answer = settleLock(holder, command.address == RELEASE_REQUEST);
        return holder != before;
    });
    if (!stored)
        return writeFault();
    if (!accepted)
        return invalidCommand();
    CommandOutcome outcome;
    outcome.transferred = Bytes::deliver(answer, command.data, command.length);
    return outcome;
}

} // namespace

std::optional<CommandOutcome> answerControllerControl(MachineStore& store, const ControllerPath& path,
                                                      const LegacyCommand& command)
{
    switch (command.opcode) {
    case FLUSH_DISABLE_CACHE:
        return flushDisableCache(store, path, command);
    case DISABLE_OTHER_CONTROLLER:
        return disableOtherController(store, path);
    case LOCK_MANAGEMENT:
        return lockManagement(store, path, command);
    default:
        return std::nullopt;
    }
}

} // namespace Simulator
