#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's fields of the geometry changes the controller runs in the background
// (TransformationDescription.h): a logical drive's `transformation`, read after its RAID
// level, and a controller's `backgroundActivity`; written back only while they hold anything.
namespace Simulator {

void readTransformation(JsonFields& fields, LogicalDriveDescription& drive);
class JsonTextWriter;
void writeTransformation(JsonTextWriter& out, const LogicalDriveDescription& drive);

void readBackgroundActivity(JsonFields& fields, ControllerDescription& controller);
void writeBackgroundActivity(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
