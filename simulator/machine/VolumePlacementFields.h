#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's fields of where a logical drive lies on the drives of its array
// (VolumePlacementDescription): `"dataOffset"`, the block on each drive where its data
// starts, and `"alignment"`, a power of two from 512 bytes to 16 MiB. Read beside the other
// fields of the logical drive and written back only where the drive has them.
namespace Simulator {

void readVolumePlacement(JsonFields& fields, LogicalDriveDescription& drive);
class JsonTextWriter;
void writeVolumePlacement(JsonTextWriter& out, const LogicalDriveDescription& drive);

} // namespace Simulator
