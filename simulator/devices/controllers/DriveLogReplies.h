#pragma once

#include <cstdint>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The replies about one physical drive that no emulated drive has anything to fill in: MNP
// Parameter Control, the drive's monitoring parameters, all zero; and Get Physical Drive
// Error Log, an empty log of 20-byte entries, in the serial-attached form (1536 bytes) on
// a SAS-family controller and the parallel-SCSI form (512 bytes) on the older family. The drive
// is addressed as the monitoring statistics address it; a drive the controller does not hold is
// refused.
inline constexpr std::uint8_t MNP_PARAMETER_CONTROL_OPCODE = 0xA4;
inline constexpr std::uint8_t PHYSICAL_DRIVE_ERROR_LOG_OPCODE = 0xA6;
CommandOutcome mnpParameterControl(const ControllerDescription& controller, const LegacyCommand& command);
CommandOutcome physicalDriveErrorLog(const ControllerDescription& controller, const LegacyCommand& command);

} // namespace Simulator
