#pragma once

#include <cstdint>
#include <functional>

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

// What a write's change makes of the machine: the device refuses the command, takes it with
// nothing to change, or changes the machine.
enum class Write { refused, unchanged, changed };

// A change that took the command: changed or not.
inline Write changedIf(bool changed) { return changed ? Write::changed : Write::unchanged; }
// A change that either refuses the command or changes the machine.
inline Write acceptedIf(bool accepted) { return accepted ? Write::changed : Write::refused; }

// Carries a write out through the store: `change` runs on the machine inside
// MachineStore::update (again, on the newer machine, when another writer came first; the last
// run counts), and only a changed machine is written back. Answers a write error when the
// machine file could not be written, `refused` when the change refused the command, else
// `taken`. Both are read once the change has run, so a change may fill in the reply it makes.
CommandOutcome writeThrough(MachineStore& store, const std::function<Write(Machine&)>& change,
                            const CommandOutcome& taken, const CommandOutcome& refused = invalidCommand());

// As writeThrough, for a change of the one controller that `path` leads to: `change` runs on
// that controller (MachineStore::updateController), so that only it is copied and checked; a
// path that leads to no controller refuses the command.
CommandOutcome writeThrough(MachineStore& store, const ControllerPath& path,
                            const std::function<Write(ControllerDescription&)>& change, const CommandOutcome& taken,
                            const CommandOutcome& refused = invalidCommand());

// The reply of a write that took its whole data area.
CommandOutcome dataTaken(std::uint32_t length);

} // namespace Simulator
