#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `managementBoard` object: the server's management board, read with
// every field checked and written back as it was read.
namespace Simulator {

void readManagementBoard(JsonFields& root, Machine& machine);
class JsonTextWriter;
void writeManagementBoard(JsonTextWriter& out, const Machine& machine);

} // namespace Simulator
