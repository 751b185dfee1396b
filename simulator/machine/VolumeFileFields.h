#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's fields of what a logical drive plays beyond holding data
// (VolumeDescription.h): read beside the other fields of the logical drive, after its RAID
// level, and written back only where they apply.
namespace Simulator {

void readVolumeRoles(JsonFields& fields, LogicalDriveDescription& drive);
class JsonTextWriter;
void writeVolumeRoles(JsonTextWriter& out, const LogicalDriveDescription& drive);

// A storage system's `selectivePresentation`, read after its arrays; refused on a controller
// that is no storage system and for logical drives it does not have.
void readPresentation(JsonFields& fields, ControllerDescription& controller);
void writePresentation(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
