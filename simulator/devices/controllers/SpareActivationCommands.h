#pragma once

#include "simulator/devices/controllers/ArrayControllerEmulator.h"

// Set Controller Parameters (0x63) as far as the spare activation goes: bit 7 of
// bDriveConfigurationFlags set means spares stand in at a drive's predictive failure, clear at
// its failure. A controller without predictive spare rebuild refuses the bit set; a payload
// shorter than the parameter record is refused. Nothing is stored when the mode stays.
namespace Simulator {

CommandOutcome setSpareActivation(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
