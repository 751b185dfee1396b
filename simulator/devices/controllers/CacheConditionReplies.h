#pragma once

#include "payload_layouts/ControllerLayouts.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The cache record's flags and disable code: a board that is present runs, unless the machine
// file says the controller disabled it; a detached flash memory sets its own flag, and the
// flash memory of a flash-backed cache that is attached its own.
void describeCacheCondition(CACHE_CONFIG_STATUS& reply, const ControllerDescription& controller);

} // namespace Simulator
