#include "simulator/faults/DeviceFaults.h"

#include "simulator/faults/FaultInjection.h"

namespace Simulator {

std::optional<FaultDescription> faultForDevice(const Machine& machine, const std::string& name, std::uint8_t opcode)
{
    CommandIdentity command;
    command.scsiCommand = opcode;
    noteInCommandRecord(machine, name, command);
    for (const FaultDescription& fault : machine.faults) {
        if (fault.kind != "vanish" && fault.device == name && fault.scsiCommand == opcode)
            return fault;
    }
    return std::nullopt;
}

bool noteDeviceDiscovery(const Machine& machine, RuntimeState& runtime, const std::string& name)
{
    const unsigned seen = ++runtime.deviceDiscoveries[name];
    bool vanished = false;
    for (const FaultDescription& fault : machine.faults) {
        if (fault.kind == "vanish" && fault.device == name && seen > fault.afterDiscoveries)
            vanished = runtime.vanishedDevices.insert(name).second || vanished;
    }
    return vanished;
}

} // namespace Simulator
