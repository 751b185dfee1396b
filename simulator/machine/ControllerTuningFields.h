#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `tuning` object of a controller (ControllerTuning.h), written back only
// when the file gave it.
namespace Simulator {

void readControllerTuning(JsonFields& fields, ControllerDescription& controller);
class JsonTextWriter;
void writeControllerTuning(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
