#pragma once

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

// The solid-state cache's set command (unit byte 1, the sub-operation in the address's high
// half, the logical drive in its low half), as far as the emulated controller carries it
// out: creating a caching pair and destroying one, forced or safe.
namespace Simulator {

bool isSSDCacheCommand(const LegacyCommand& command);

// Creates a caching pair: the addressed logical drive caches the creation record's primary
// logical drive. A pair the machine file could not describe is refused and the file stays
// as it was.
CommandOutcome createSSDCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command, unsigned number);
// Marks the cache of the pair the addressed logical drive belongs to destroyed. A logical
// drive of no caching pair (one already taken apart, or deleted) has nothing to destroy: the
// command completes and the machine file stays as it was. Any other sub-operation is refused.
CommandOutcome setSSDCache(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
