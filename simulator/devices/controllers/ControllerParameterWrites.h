#pragma once

#include <cstdint>

#include "commands/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

// The controller's writes of its parameter block and of its monitor and performance delay, kept
// in the controller's tuning.
namespace Simulator {

inline constexpr std::uint8_t SET_CONTROLLER_PARAMETERS = 0x63;
inline constexpr std::uint8_t SET_MNP_DELAY = 0x62;

// Set Controller Parameters (0x63): a controller with tuning takes the priorities, the POST
// prompt time-out, the queue depth, elevator sort and the switches of the configuration and
// drive flags; one without keeps nothing of them. Refused, the machine unchanged: a block
// shorter than 512 bytes, a queue depth other than 2, 4, 8, 16, 32 or automatic (0xFFFF, or
// 0).
CommandOutcome setControllerParameters(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

// Set MNP Delay (0x62): the delay in minutes. Refused, the machine unchanged: a record shorter
// than 512 bytes, a delay above 1440, a controller without tuning.
CommandOutcome setMNPDelay(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
