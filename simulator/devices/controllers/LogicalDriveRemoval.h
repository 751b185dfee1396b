#pragma once

#include "simulator/devices/ScsiTarget.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineDescription.h"
#include "simulator/machine/MachineStore.h"

// How the emulated controller deletes a logical drive's configuration (a configuration record
// written with no drives assigned): the drive leaves its array, an array left without logical
// drives goes (its drives and spares become unassigned), nothing of the controller names the
// number any more (boot volumes, the storage system's access list), and a controller left
// without logical drives has its drives' write cache off.
namespace Simulator {

enum class Removal {
    Removed,
    NotConfigured, // no logical drive of that number: nothing to do
    Refused,       // a member of a caching pair that must be taken apart first
};

// Refused, and nothing changed, when a cache logical drive still caches the drive, or when it
// is a cache logical drive whose cache has not been destroyed.
Removal removeConfiguredLogicalDrive(ControllerDescription& controller, unsigned number);

// The command: a number beyond the controller's logical drives and a refused removal are
// invalid; a number not configured completes without touching the machine file.
CommandOutcome deleteLogicalDriveConfiguration(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
