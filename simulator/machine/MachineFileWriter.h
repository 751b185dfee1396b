#pragma once

#include <string>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The machine as the JSON text of a machine file, which readMachine reads back to the same
// machine. Fields that hold their default are left out.
std::string writeMachine(const Machine& machine);
// One controller as writeMachine writes it, before it is indented into the controllers' list.
std::string writeController(const ControllerDescription& controller);

} // namespace Simulator
