#include "simulator/devices/WriteThrough.h"

namespace Simulator {

namespace {

CommandOutcome answerOf(bool stored, Write result, const CommandOutcome& taken, const CommandOutcome& refused)
{
    if (!stored)
        return writeFault();
    return result == Write::refused ? refused : taken;
}

} // namespace

CommandOutcome writeThrough(MachineStore& store, const std::function<Write(Machine&)>& change,
                            const CommandOutcome& taken, const CommandOutcome& refused)
{
    Write result = Write::unchanged;
    const bool stored = store.update([&](Machine& machine) {
        result = change(machine);
        return result == Write::changed;
    });
    return answerOf(stored, result, taken, refused);
}

CommandOutcome writeThrough(MachineStore& store, const ControllerPath& path,
                            const std::function<Write(ControllerDescription&)>& change, const CommandOutcome& taken,
                            const CommandOutcome& refused)
{
    Write result = Write::refused;
    const bool stored = store.updateController(path.index, [&](ControllerDescription& host) {
        ControllerDescription* target = &host;
        if (path.remote)
            target = *path.remote < host.remoteControllers.size() ? &host.remoteControllers[*path.remote] : nullptr;
        result = target != nullptr ? change(*target) : Write::refused;
        return result == Write::changed;
    });
    return answerOf(stored, result, taken, refused);
}

CommandOutcome dataTaken(std::uint32_t length)
{
    CommandOutcome outcome;
    outcome.transferred = length;
    return outcome;
}

} // namespace Simulator
