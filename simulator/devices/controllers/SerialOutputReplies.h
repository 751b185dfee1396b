#pragma once

#include <optional>
#include <string>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The serial output buffer of a storage system, read with READ BUFFER mode 5: a 1024-byte
// header (version 2, the byte-order marker, the total length, the wrapped flag, the split
// offset, lockup flag and code 0) and the ring of its `serialOutput`. With `marker` the header
// words travel big-endian behind the marker bytes A5 A5 5A 5A; without, little-endian and
// no marker. Cut to the allocation length. A storage system without `serialOutput` refuses
// the read as an invalid field. Answers nothing for any other command.
std::optional<CommandOutcome> answerSerialOutputRead(const ControllerDescription& controller, const ScsiCommand& command);

// The whole buffer the storage system would return.
std::string serialOutputBuffer(const SerialOutputDescription& output);

} // namespace Simulator
