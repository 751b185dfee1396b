#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `serialOutputLogs` object of a controller: the serial-output logs that
// the server management agent keeps for it in its spool folder. Written back only when the
// file gave it.
namespace Simulator {

void readSerialOutputLogs(JsonFields& fields, ControllerDescription& controller);
class JsonTextWriter;
void writeSerialOutputLogs(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
