#pragma once

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// Reports the first inconsistency of the adapters: two devices with one name, two drives at
// one address of a plain adapter, two CSMI adapters with one controller number on one node,
// two devices of a SAS domain with one address, a phy linked twice, a Fibre Channel library
// described twice, a remote port whose controller is not a storage system behind Fibre
// Channel, a fault for a device that is not there or that cannot meet it.
void checkAdapterConsistency(const Machine& machine, ReadProblem& problem);

} // namespace Simulator
