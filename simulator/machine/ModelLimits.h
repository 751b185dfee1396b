#pragma once

#include <string>

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The limits of the hardware an emulated controller stands for, by its family: the counts
// its identify-controller reply reports and its replies' drive maps and logical-drive
// tables hold. A machine beyond them is refused when read, so that no reply has to leave a
// drive out.
struct ModelLimits {
    unsigned physicalDrives; // drives and tape drives together, each numbered below it
    unsigned logicalDrives;  // logical drives, each numbered below it
};

const ModelLimits& limitsOf(const ControllerDescription& controller);

// Reports the first count or number of the controller beyond its model's limits.
void checkModelLimits(const ControllerDescription& controller, const std::string& path, ReadProblem& problem);

} // namespace Simulator
