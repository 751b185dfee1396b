#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// Reads the root's lists of host adapters, CSMI adapters and Fibre Channel libraries. A link
// of a SAS domain is resolved to its two ends here; an end that names nothing is reported.
void readAdapters(JsonFields& root, Machine& machine);

} // namespace Simulator
