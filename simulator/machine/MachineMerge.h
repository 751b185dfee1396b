#pragma once

#include <string>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// Puts what this process changed (from `base` to `ours`) onto the machine another process
// wrote meanwhile (`theirs`, changed from the same base): each part of the machine (a
// controller, a system variable, the board, ...) that only one side changed is taken from
// that side. False with the JSON path of the first part that both changed, to different
// ends; `theirs` is then left part-merged and must not be used.
bool mergeMachines(const Machine& base, const Machine& ours, Machine& theirs, std::string& conflict);

} // namespace Simulator
