#pragma once

#include <cstddef>

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

// The machine file's fields of what a controller shows the path that reaches it, read beside
// the identity of a controller or a remote controller and written back only when set:
// `accessId`, the host access identifier of its controller parameters, and `identifyLength`,
// the total length its identify-controller reply reports.
namespace Simulator {

inline constexpr std::size_t largestAccessId = 16;
// The identify-controller reply's own size; a larger total length makes the reader grow its
// buffer and read again.
inline constexpr unsigned identifyControllerBytes = sizeof(IDENTIFY_CONTROLLER);
// The legacy command's 16-bit transfer length bounds what one read carries.
inline constexpr unsigned largestIdentifyLength = 0xFFFF;

void readControllerPathFields(JsonFields& fields, ControllerDescription& controller);
class JsonTextWriter;
void writeControllerPathFields(JsonTextWriter& out, const ControllerDescription& controller);

} // namespace Simulator
