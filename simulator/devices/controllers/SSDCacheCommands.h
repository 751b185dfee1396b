#pragma once

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

// The solid-state cache's set command (unit byte 1, the sub-operation in the address's high
// half, the logical drive in its low half), as far as the emulated controller carries it
// out: destroying a caching pair, forced or safe.
namespace Simulator {

bool isSSDCacheCommand(const LegacyCommand& command);

// Marks the cache of the pair the addressed logical drive belongs to destroyed; refuses any
// other sub-operation and a logical drive of no caching pair, leaving the machine as it was.
CommandOutcome setSSDCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
