#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `"expandFailure"` and `"mediaExchangeReady"` of a logical drive
// (VolumeHoldDescription), both true/false and false by default; written back only when true.
namespace Simulator {

void readVolumeHold(JsonFields& fields, LogicalDriveDescription& drive);
class JsonTextWriter;
void writeVolumeHold(JsonTextWriter& out, const LogicalDriveDescription& drive);

} // namespace Simulator
