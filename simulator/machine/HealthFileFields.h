#pragma once

#include <nlohmann/json.hpp>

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

void writeDriveHealth(nlohmann::ordered_json& value, const PhysicalDriveDescription& drive);
void writeVolumeHealth(nlohmann::ordered_json& value, const LogicalDriveDescription& drive);
void writeControllerHealth(nlohmann::ordered_json& value, const ControllerDescription& controller);

} // namespace Simulator
