#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "simulator/machine/MachineDescription.h"
#include "simulator/machine/RuntimeState.h"

namespace Simulator {

// The first fault of the machine that a SCSI command with that operation code meets on its
// way to the adapters' device of that name, if any (a copy, as faultFor gives). A machine
// with a command record notes the command there first, by the device's name.
std::optional<FaultDescription> faultForDevice(const Machine& machine, const std::string& name, std::uint8_t opcode);

// Counts one discovery that met the device; once a "vanish" fault's count of discoveries is
// passed the device is gone. True when it vanished now.
bool noteDeviceDiscovery(const Machine& machine, RuntimeState& runtime, const std::string& name);

} // namespace Simulator
