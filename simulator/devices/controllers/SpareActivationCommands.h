#pragma once

#include <cstdint>

#include "simulator/machine/MachineDescription.h"

// Set Controller Parameters (0x63) as far as the spare activation goes: bit 7 of
// bDriveConfigurationFlags set means spares stand in at a drive's predictive failure, clear at
// its failure. False, and the controller unchanged, for the bit set on a controller without
// predictive spare rebuild.
namespace Simulator {

bool applySpareActivation(ControllerDescription& controller, const std::uint8_t* record);

} // namespace Simulator
