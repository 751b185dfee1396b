#pragma once

#include <cstdint>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"

namespace Simulator {

// How a controller numbers its enclosures in its identify data: both families address
// enclosure i of the machine file at bus i, box 0 (the older family counts them as its
// protocol chips, with sixteen drives per bus, the SAS family as its enclosures).
void describeEnclosureAddressing(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller);

// The enclosure commands of the legacy command set, all reads.
inline constexpr std::uint8_t SENSE_BUS_PARAMETERS_OPCODE = 0x65;
inline constexpr std::uint8_t SENSE_EXTERNAL_BOX_PARAMETERS_OPCODE = 0x67;
inline constexpr std::uint8_t MIRROR_DRIVE_PAIR_INFO_OPCODE = 0x5D;

CommandOutcome busParameters(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome externalBoxParameters(const ControllerDescription& controller, const LegacyCommand& command);
// The drive pairs or groups of a logical drive.
CommandOutcome mirrorDrivePairs(const ControllerDescription& controller, const LegacyCommand& command);

} // namespace Simulator
