#pragma once

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineDescription.h"

#include <optional>

namespace Simulator {

// The controller's local NVRAM image (opcode 0x43, read): zeros in the older family's layout;
// in the SAS family's layout the board id (as identify holds it) at byte 2 and, in the area at
// byte 588 that no field describes, the configuration utility's password. None for any other
// command.
std::optional<CommandOutcome> answerLocalNvram(const ControllerDescription& controller, const LegacyCommand& command);

} // namespace Simulator
