#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `"failedByCommand"` of a physical drive: true/false, false by default,
// written back only when true.
namespace Simulator {

void readDriveFailure(JsonFields& fields, PhysicalDriveDescription& drive);
class JsonTextWriter;
void writeDriveFailure(JsonTextWriter& out, const PhysicalDriveDescription& drive);

} // namespace Simulator
