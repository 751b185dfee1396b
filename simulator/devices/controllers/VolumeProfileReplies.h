#pragma once

#include <optional>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The reply to Read Volume Profile Data (0xAD) for one logical drive: fourteen profile records
// and the start of the profile, all zero, since no emulated controller counts the requests its
// volumes serve. A logical drive the controller does not hold is refused. None for any other
// command.
std::optional<CommandOutcome> answerVolumeProfile(const ControllerDescription& controller, const LegacyCommand& command);

} // namespace Simulator
