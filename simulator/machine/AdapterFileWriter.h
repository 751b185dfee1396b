#pragma once

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

class JsonTextWriter;

// Adds the machine's lists of host adapters, CSMI adapters and Fibre Channel libraries to the
// root object of its file, as readAdapters reads them back; empty lists are left out.
void writeAdapters(JsonTextWriter& out, const Machine& machine);

} // namespace Simulator
