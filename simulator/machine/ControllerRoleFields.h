#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's fields of a controller's roles (ControllerRoles.h): read after the
// controller's arrays, so that its boot volumes can be checked against its logical drives,
// and written back only where they differ from a controller that stands alone.
namespace Simulator {

void readControllerRoles(JsonFields& fields, ControllerDescription& controller);
// The boot volumes, read after the remote controllers, whose logical drives they may name.
void readBootVolumes(JsonFields& fields, ControllerDescription& controller);
class JsonTextWriter;
void writeControllerRoles(JsonTextWriter& out, const ControllerDescription& controller);

// The names of the redundancy modes, in the order of their bits in the redundancy reply.
const std::vector<std::string>& redundancyModeNames();

// Whether a storage system's name may be kept: printable ASCII only.
bool isBoxNameText(const std::string& name);

} // namespace Simulator
