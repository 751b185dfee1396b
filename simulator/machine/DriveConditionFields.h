#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's fields of how a controller reaches its drives and tape drives
// (DriveConditions.h): read beside the other fields of their object, checked against the
// controller's other devices, and written back only where they differ from a plain device.
namespace Simulator {

void readDriveConditions(JsonFields& fields, PhysicalDriveDescription& drive);
void readTape(JsonFields& fields, TapeDriveDescription& tape);
void readEnclosureProcessor(JsonFields& fields, EnclosureDescription& enclosure);
// The controller-wide rules: either every drive names a port or none does, and a tape drive's
// place holds no drive, nor another tape drive; the tape drives' numbers follow the drives'
// within the controller's drive map.
void checkDevicePlaces(JsonFields& fields, const ControllerDescription& controller);

class JsonTextWriter;
void writeDriveConditions(JsonTextWriter& out, const PhysicalDriveDescription& drive);
void writeTape(JsonTextWriter& out, const TapeDriveDescription& tape);
void writeEnclosureProcessor(JsonTextWriter& out, const EnclosureDescription& enclosure);

} // namespace Simulator
