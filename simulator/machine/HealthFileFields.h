#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's fields of the condition of controllers, logical drives and physical
// drives (HealthDescription.h): read beside the other fields of their object, and written
// back only where they differ from the healthy, idle state.
namespace Simulator {

void readDriveHealth(JsonFields& fields, PhysicalDriveDescription& drive);
// The drive's monitoring counters object of that name, by counter name; whether it is present.
bool readCounters(JsonFields& fields, const char* name, std::map<std::string, std::uint64_t>& counters);
void readVolumeHealth(JsonFields& fields, LogicalDriveDescription& drive);
// Also checks that the drives the logical drives name as rebuilding exist.
void readControllerHealth(JsonFields& fields, ControllerDescription& controller);

class JsonTextWriter;
void writeDriveHealth(JsonTextWriter& out, const PhysicalDriveDescription& drive);
void writeVolumeHealth(JsonTextWriter& out, const LogicalDriveDescription& drive);
void writeControllerHealth(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
