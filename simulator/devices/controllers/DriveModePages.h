#pragma once

#include <optional>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// MODE SENSE (10) to a physical drive behind the controller: the mode parameter header, one
// short block descriptor of the drive's blocks (unless the CDB disables block descriptors)
// and the drive's pages: read-write error recovery (0x01), rigid disk geometry (0x04, with
// the rotation rate of its type: 1 for a solid-state drive), caching (0x08) and control
// (0x0A), the last two saveable. Page code 0x3F asks for all of them; another page code or
// a subpage other than 0 and 0xFF is refused as an invalid field. Changeable values show
// nothing changeable; default and saved values are the current ones. The allocation length
// (bytes 7-8) bounds the reply. Nothing for another command.
std::optional<CommandOutcome> answerDriveModeSense(const PhysicalDriveDescription& drive, const ScsiCommand& command);

} // namespace Simulator
