#pragma once

#include <cstdint>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The boot volumes of a controller parameters record (Set Controller Parameters, 0x63): the
// controller keeps the primary and secondary boot volumes the record names, each by the 16-byte
// identifier of one of its logical drives; sixteen zero bytes leave the place empty. False, and
// the controller unchanged, when an identifier names none of its logical drives.
bool applyBootVolumes(ControllerDescription& controller, const std::uint8_t* record);

} // namespace Simulator
