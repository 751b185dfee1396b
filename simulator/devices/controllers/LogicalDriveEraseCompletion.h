#pragma once

#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineDescription.h"
#include "simulator/machine/MachineStore.h"

// How the emulated controller ends a logical drive's erase: once the erase has run its time
// the controller deletes the logical drive, as for a deleted configuration, and the machine
// file keeps it deleted. The controller settles this before it answers any command.
namespace Simulator {

// Deletes the logical drives whose erase has completed at `now`; a drive that still takes
// part in a caching pair stays. True when one was deleted.
bool deleteErasedLogicalDrives(ControllerDescription& controller, std::uint64_t now);

// The same on the machine file, written back only when a logical drive was deleted.
void settleLogicalDriveErases(MachineStore& store, const ControllerPath& path);

} // namespace Simulator
