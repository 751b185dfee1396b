#pragma once

#include <optional>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"

namespace Simulator {

// How a controller numbers its enclosures in its identify data: both families address
// enclosure i of the machine file at bus i, box 0 (the older family counts them as its
// protocol chips, with sixteen drives per bus, the SAS family as its enclosures).
void describeEnclosureAddressing(IDENTIFY_CONTROLLER& reply, const ControllerDescription& controller);

// The enclosure commands of the legacy command set: Sense Bus Parameters, Sense External Box
// Parameters and the mirror drive pairs of a logical drive; nothing for another opcode.
std::optional<CommandOutcome> answerEnclosureRead(const ControllerDescription& controller, const LegacyCommand& command);

} // namespace Simulator
