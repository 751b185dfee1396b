#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

inline constexpr std::uint8_t SET_CONTROLLER_PARAMETERS = 0x63;

// Set Controller Parameters (0x63): the controller keeps the primary and secondary boot
// volumes the record names, each by the 16-byte identifier of one of its logical drives;
// sixteen zero bytes leave the place empty. Refused, the machine unchanged: a record shorter
// than 512 bytes, or an identifier that names none of the controller's logical drives.
CommandOutcome setControllerParameters(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
