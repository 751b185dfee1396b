#pragma once

#include <cstdint>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The reply to Read Volume Profile Data for one logical drive: fourteen profile records
// and the start of the profile, all zero, since no emulated controller counts the requests its
// volumes serve. A logical drive the controller does not hold is refused.
inline constexpr std::uint8_t READ_VOLUME_PROFILE_DATA_OPCODE = 0xAD;
CommandOutcome readVolumeProfile(const ControllerDescription& controller, const LegacyCommand& command);

} // namespace Simulator
