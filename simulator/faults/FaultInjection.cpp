#include "simulator/faults/FaultInjection.h"

#include <algorithm>

#include "simulator/machine/SimulationClock.h"
#include "simulator/machine/TextEncoding.h"

namespace Simulator {

std::optional<FaultDescription> faultFor(const Machine& machine, unsigned controller, const CommandIdentity& command)
{
    for (const FaultDescription& fault : machine.faults) {
        if (fault.kind == "vanish" || !fault.device.empty() || fault.controller != controller)
            continue;
        const bool legacy = fault.controllerCommand && fault.controllerCommand == command.controllerCommand;
        const bool scsi = fault.scsiCommand && fault.scsiCommand == command.scsiCommand;
        if (legacy || scsi)
            return fault;
    }
    return std::nullopt;
}

bool applyFault(const FaultDescription& fault, CommandOutcome& outcome, std::uint8_t* data)
{
    if (fault.kind == "timeout") {
        deferSleep(fault.seconds);
        return true;
    }
    if (fault.kind == "status") {
        outcome.commandStatus = static_cast<std::uint16_t>(fault.commandStatus);
        outcome.scsiStatus = static_cast<std::uint8_t>(fault.scsiStatus);
        outcome.sense = fromHex(fault.sense).value_or(std::string());
        std::fill(data, data + outcome.transferred, 0);
        outcome.transferred = 0;
    } else if (fault.kind == "short") {
        if (fault.length < outcome.transferred) {
            std::fill(data + fault.length, data + outcome.transferred, 0);
            outcome.transferred = fault.length;
        }
        outcome.commandStatus = 2;
    } else if (fault.kind == "garbled") {
        for (std::uint32_t i = 0; i < outcome.transferred; ++i)
            data[i] = static_cast<std::uint8_t>(data[i] ^ (0xA5 + i * 7));
    }
    return false;
}

} // namespace Simulator
