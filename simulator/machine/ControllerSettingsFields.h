#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `settings` object of a controller (ControllerSettings.h), written back only
// when the file gave it.
namespace Simulator {

// The choices of `pathSelection`, in the order of their codes.
inline constexpr const char* PATH_SELECTION_METHODS[] = {"automatic", "standby shortest path", "standby load balanced",
                                                         "standby longest path", "active load balanced"};

// Read after the tuning.
void readControllerSettings(JsonFields& fields, ControllerDescription& controller);
class JsonTextWriter;
void writeControllerSettings(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
