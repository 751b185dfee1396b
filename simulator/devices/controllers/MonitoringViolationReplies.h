#pragma once

#include <cstdint>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The reply to Sense Monitoring Violations: one threshold-violation flag byte per
// drive, all clear, since no emulated drive passes a monitoring threshold. A controller whose
// drive limit is above the direct place's 128 drives carries the flags in an extended area
// past the fixed structure.
inline constexpr std::uint8_t SENSE_MNP_VIOLATIONS_OPCODE = 0xA3;
CommandOutcome senseMonitoringViolations(const ControllerDescription& controller, const LegacyCommand& command);

} // namespace Simulator
