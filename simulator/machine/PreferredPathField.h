#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `"preferredChassisSlot"` of a logical drive: 1 (the default) or 2, the
// chassis slot of the controller of a redundant pair that serves it. Written back only when 2.
namespace Simulator {

void readPreferredPath(JsonFields& fields, LogicalDriveDescription& drive);
class JsonTextWriter;
void writePreferredPath(JsonTextWriter& out, const LogicalDriveDescription& drive);

} // namespace Simulator
