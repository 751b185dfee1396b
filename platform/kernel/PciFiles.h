#pragma once

// Where the kernel and the maker's driver show PCI configuration space and the slot table.
namespace Kernel::Pci {

inline constexpr char SYSFS_DEVICES[] = "/sys/bus/pci/devices";
// Domain, bus, device, function.
inline constexpr char SYSFS_NAME_FORMAT[] = "%04x:%02x:%02x.%01x";
inline constexpr char PROC_BUS[] = "/proc/bus/pci";
// Bus, then device and function: "/proc/bus/pci/03/00.1".
inline constexpr char PROC_FUNCTION_FORMAT[] = "%s/%2.2x/%2.2x.%1.1x";
// Outside domain 0 the bus folder carries the domain: "/proc/bus/pci/0003:10/00.0".
inline constexpr char PROC_DOMAIN_FUNCTION_FORMAT[] = "%s/%04x:%2.2x/%2.2x.%1.1x";
// The maker's routing table: a "(" line, a heading line, one line per entry read with
// ENTRY_FORMAT (bus, device/function, a dropped value, INTA link, INTA bitmap, slot), ")".
inline constexpr char MAKER_ROUTING_FILE[] = "/proc/trspci";
inline constexpr char MAKER_ROUTING_ENTRY_FORMAT[] = "%2x %2x %2x %2x %4x%2d\n";

inline constexpr unsigned CONFIG_SPACE_SIZE = 256;

} // namespace Kernel::Pci
