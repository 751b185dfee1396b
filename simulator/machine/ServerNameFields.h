#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's `serverNames` list of a storage system: the connection names it keeps
// for initiators outside its access list. Read after `selectivePresentation`, written back
// only when it holds an entry.
namespace Simulator {

// The most entries the storage system's server-name table holds, access list included.
inline constexpr unsigned SERVER_NAME_CAPACITY = 63;
// The longest connection name it keeps.
inline constexpr unsigned CONNECTION_NAME_WIDTH = 16;

void readServerNames(JsonFields& fields, ControllerDescription& controller);
class JsonTextWriter;
void writeServerNames(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
