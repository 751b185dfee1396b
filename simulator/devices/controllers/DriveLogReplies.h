#pragma once

#include <optional>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The replies about one physical drive that no emulated drive has anything to fill in: MNP
// Parameter Control (0xA4), the drive's monitoring parameters, all zero; and Get Physical Drive
// Error Log (0xA6), an empty log of 20-byte entries, in the serial-attached form (1536 bytes) on
// a SAS-family controller and the parallel-SCSI form (512 bytes) on the older family. The drive
// is addressed as the monitoring statistics address it; a drive the controller does not hold is
// refused. None for any other command.
std::optional<CommandOutcome> answerDriveLogs(const ControllerDescription& controller, const LegacyCommand& command);

} // namespace Simulator
