#pragma once

#include <string>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The machine as the JSON text of a machine file, which readMachine reads back to the same
// machine. Fields that hold their default are left out.
std::string writeMachine(const Machine& machine);

} // namespace Simulator
