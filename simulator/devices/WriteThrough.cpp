#include "simulator/devices/WriteThrough.h"

namespace Simulator {

CommandOutcome writeThrough(MachineStore& store, const std::function<Write(Machine&)>& change,
                            const CommandOutcome& taken, const CommandOutcome& refused)
{
    Write result = Write::unchanged;
    const bool stored = store.update([&](Machine& machine) {
        result = change(machine);
        return result == Write::changed;
    });
    if (!stored)
        return writeFault();
    return result == Write::refused ? refused : taken;
}

CommandOutcome dataTaken(std::uint32_t length)
{
    CommandOutcome outcome;
    outcome.transferred = length;
    return outcome;
}

} // namespace Simulator
