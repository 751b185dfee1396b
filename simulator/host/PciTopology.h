#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/kernel/SystemRomInterface.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// One PCI function of the simulated machine with its configuration space.
struct PciFunction {
    PciAddress address;
    std::string config; // 256 bytes
};

// The PCI functions of the machine: the host bridge, a PCI-to-PCI bridge on bus 0 in front
// of each controller's bus, and the controllers themselves, with vendor, device, class and
// subsystem identifiers consistent with the controllers' board ids; then the Fibre Channel
// adapters of the vendor libraries, with their subsystem identifiers.
std::vector<PciFunction> pciFunctionsOf(const Machine& machine);
// The interrupt-routing table: for each controller an entry for its bridge and one for the
// controller itself, both with the controller's slot.
std::vector<Kernel::Rom::RoutingEntry> routingTableOf(const Machine& machine);
// "0000:10:00.0"
std::string pciName(const PciAddress& address);

} // namespace Simulator
