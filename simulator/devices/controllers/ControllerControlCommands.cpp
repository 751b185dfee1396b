/*
 * Carries out three commands that change a controller's own state: its cache, its redundant
 * partner and its configuration lock. Each handler passes writeThrough a change function that
 * inspects the controller and answers refused, unchanged or changed, together with the outcome for
 * success. Checks that need only the command come before that call; those that need the
 * controller's state are made inside the function.
 */
#include "simulator/devices/controllers/ControllerControlCommands.h"

#include <cstring>

#include "simulator/devices/ByteFields.h"
#include "simulator/devices/WriteThrough.h"

namespace Simulator {

namespace {

// The cache disable code of a cache the flush/disable command turned off.
constexpr unsigned DISABLED_BY_COMMAND = 2;
// The redundancy failure reason of a pair whose partner is gone.
constexpr unsigned PARTNER_NOT_INSTALLED = 1;

// Compared as a whole address, so this bit combined with others counts as a request to take the
// lock.
constexpr std::uint32_t RELEASE_REQUEST = 0x80000000;
constexpr std::uint32_t GRANTED = 1;
constexpr std::uint32_t HELD_BY_OTHER = 4;
constexpr std::uint32_t ALREADY_HELD = 8;

constexpr char THIS_HOST[] = "this host";
constexpr char ANOTHER_HOST[] = "another host";

// The answer code of a request and the holder the lock has after it.
std::uint32_t settleLock(std::string& holder, bool release)
{
    // Tested first, so this host can neither take nor release a lock held elsewhere.
    if (holder == ANOTHER_HOST)
        return HELD_BY_OTHER;
    // Releasing a lock nobody holds is also answered as granted, and leaves the holder empty.
    if (release) {
        holder.clear();
        return GRANTED;
    }
    if (holder == THIS_HOST)
        return ALREADY_HELD;
    holder = THIS_HOST;
    return GRANTED;
}

} // namespace

CommandOutcome flushDisableCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    std::uint16_t disable = 0;
    if (command.length < sizeof disable)
        return invalidCommand();
    std::memcpy(&disable, command.data, sizeof disable);
    const auto change = [&](ControllerDescription& controller) {
        if (controller.cache.sizeMiB == 0)
            return Write::refused;
        CacheDescription& cache = controller.cache;
        // A cache that already has a disable code keeps it, so the reason it was first disabled is
        // not overwritten.
        if (disable != 0 && !cache.disableCode) {
            cache.disableCode = DISABLED_BY_COMMAND;
            cache.permanentlyDisabled = false;
            return Write::changed;
        }
        // Only a disable made by this command is undone; a cache off for another reason stays off
        // and the command reports no change.
        if (disable == 0 && cache.disableCode == DISABLED_BY_COMMAND) {
            cache.disableCode.reset();
            return Write::changed;
        }
        return Write::unchanged;
    };
    return writeThrough(store, path, change, dataTaken(command.length));
}

CommandOutcome disableOtherController(MachineStore& store, const ControllerPath& path, const LegacyCommand&)
{
    const auto change = [&](ControllerDescription& controller) {
        RedundancyDescription& redundancy = controller.roles.redundancy;
        if (!redundancy.present() || !redundancy.preferred || !redundancy.disableOther)
            return Write::refused;
        // Repeating the command succeeds without another change to the machine.
        if (redundancy.failureReason == PARTNER_NOT_INSTALLED)
            return Write::unchanged;
        redundancy.failureReason = PARTNER_NOT_INSTALLED;
        return Write::changed;
    };
    return writeThrough(store, path, change, CommandOutcome{});
}

CommandOutcome lockManagement(MachineStore& store, const ControllerPath& path, const LegacyCommand& command)
{
    // Filled in by the change function through its reference capture, so it means something only
    // after writeThrough has run that function.
    std::uint32_t answer = 0;
    const auto change = [&](ControllerDescription& controller) {
        if (controller.driver != "fibre")
            return Write::refused;
        std::string& holder = controller.roles.configurationLock;
        // A copy, because the holder is a reference that settleLock alters; comparing the two
        // tells a real change from an answer such as 4 or 8.
        const std::string before = holder;
        answer = settleLock(holder, command.address == RELEASE_REQUEST);
        return changedIf(holder != before);
    };
    CommandOutcome outcome = writeThrough(store, path, change, CommandOutcome{});
    // The answer code is the reply's data, given once the lock is settled.
    if (outcome.commandStatus == ControllerStatus::COMPLETED)
        outcome.transferred = Bytes::deliver(answer, command.data, command.length);
    return outcome;
}

} // namespace Simulator
