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

// The PCI functions of the machine: a host bridge at bus 0 of domain 0 and of every other
// domain a function sits in, a PCI-to-PCI bridge on bus 0 of the controller's domain in front
// of each controller's bus, and the controllers themselves, with vendor, device, class and
// subsystem identifiers consistent with the controllers' board ids; then the Fibre Channel
// adapters of the vendor libraries, with their subsystem identifiers.
std::vector<PciFunction> pciFunctionsOf(const Machine& machine);
// The interrupt-routing table: for each controller an entry for its bridge and one for the
// controller itself, both with the controller's slot; then the Fibre Channel adapters that
// have a slot. The table has no domain: as the PCI BIOS's, it lists domain 0 alone, and a
// device in another domain has no entry.
std::vector<Kernel::Rom::RoutingEntry> routingTableOf(const Machine& machine);
// "0000:10:00.0"
std::string pciName(const PciAddress& address);
// The function's sysfs folder below the root bus of its domain: "/sys/devices/pci0003:00/0003:10:00.0".
std::string pciDevicePath(const PciAddress& address);
// The function's configuration space in /proc: "/proc/bus/pci/10/00.0" in domain 0,
// "/proc/bus/pci/0003:10/00.0" in another.
std::string procPciPath(const PciAddress& address);

} // namespace Simulator
