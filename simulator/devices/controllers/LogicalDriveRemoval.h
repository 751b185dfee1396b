#pragma once

#include "simulator/machine/MachineDescription.h"

// How the emulated controller deletes a logical drive's configuration: the drive leaves its
// array, an array left without logical drives goes (its drives and spares become
// unassigned), and nothing of the controller names the number any more (boot volumes, the
// storage system's access list).
namespace Simulator {

// False, and nothing changed, when the controller has no logical drive of that number, when
// a cache logical drive still caches it, or when it is a cache logical drive whose cache has
// not been destroyed.
bool removeConfiguredLogicalDrive(ControllerDescription& controller, unsigned number);

} // namespace Simulator
