#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `tuning` object of a controller (ControllerTuning.h), written back only
// when the file gave it.
namespace Simulator {

// Read once the controller's arrays are.
void readControllerTuning(JsonFields& fields, ControllerDescription& controller);
// The drives' write cache lives in the controller's configuration: a controller without a
// logical drive keeps it off, so a file that has it on there is refused.
void readDriveWriteCache(JsonFields& fields, const ControllerDescription& controller, bool& driveWriteCache);
class JsonTextWriter;
void writeControllerTuning(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
