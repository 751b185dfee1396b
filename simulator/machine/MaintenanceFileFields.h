#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's fields of what the maintenance commands change: a controller's
// `maintenance` object (blink duration, elapsed count, the drives whose maintenance flags are
// set) and a drive's `countersSinceReset`. Written back only where they differ from a
// controller that never blinked and a drive whose statistics were never reset.
namespace Simulator {

void readDriveMaintenance(JsonFields& fields, PhysicalDriveDescription& drive);
// Reads after the controller's drives: the lists name drives of the controller.
void readControllerMaintenance(JsonFields& fields, ControllerDescription& controller);

class JsonTextWriter;
void writeDriveMaintenance(JsonTextWriter& out, const PhysicalDriveDescription& drive);
void writeControllerMaintenance(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
