#pragma once

#include <optional>
#include <vector>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ExtendedReply.h"
#include "simulator/machine/MachineDescription.h"

// The LUN-ownership maps of the redundant-controller parameters (Sense and Set Redundant
// Parameters, 0x82 and 0x81): bit n set when logical drive n is served by the controller in
// chassis slot 2, the logical drive's preferredChassisSlot. The current and the preferred map
// report the same.
namespace Simulator {

// By logical-drive number: served from chassis slot 2.
using LunOwnership = std::vector<bool>;

void describeLunOwnership(ExtendedReply& reply, const ControllerDescription& controller);

// The preferred map of a written record, in the place the controller's logical-drive limit
// chooses: the 32-bit field, or the extended area its offset field names. None when that
// place does not lie inside the data.
std::optional<LunOwnership> lunOwnershipIn(const LegacyCommand& command, unsigned logicalDriveLimit);

// Gives each logical drive of the controller the slot of its bit; whether one changed.
bool applyLunOwnership(ControllerDescription& controller, const LunOwnership& ownership);

} // namespace Simulator
