#pragma once

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineDescription.h"

#include <cstdint>

namespace Simulator {

// The controller's local NVRAM image (read): zeros in the older family's layout;
// in the SAS family's layout the board id (as identify holds it) at byte 2 and, in the area at
// byte 588 that no field describes, the configuration utility's password.
inline constexpr std::uint8_t LOCAL_NVRAM_OPCODE = 0x43;
CommandOutcome localNvram(const ControllerDescription& controller, const LegacyCommand& command);

} // namespace Simulator
