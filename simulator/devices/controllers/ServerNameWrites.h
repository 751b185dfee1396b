#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

inline constexpr std::uint8_t WRITE_SERVER_NAMES = 0xD6;

// Write Server Names (0xD6) to a storage system: the table replaces the connection names it
// keeps. An access-list initiator takes the name the table gives its port (none when the
// table leaves it out); the other entries become the storage system's named initiators, in
// table order. Refused, the machine unchanged: a controller that is not a storage system, a
// table shorter than 2048 bytes, a count above the 63 entries the table holds, an identifier
// longer than a port name's 8 bytes, a port named twice.
CommandOutcome writeServerNames(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
