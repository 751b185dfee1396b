#pragma once

#include <cstddef>
#include <string>

#include "simulator/machine/MachineDescription.h"

// A storage system's access list as it reports it: the REPORT ACL parameter data (a header
// with the data length and generation, then one access-control page per initiator, its
// Fibre Channel TransportID and its logical units by flat space addressing), and the server
// name table of its connection names.
namespace Simulator {

std::string accessListReport(const PresentationDescription& presentation);
// The table of `size` bytes: the entry count (little-endian), then per named initiator its
// name (16 bytes) and its port name (8 bytes, big-endian) in a 32-byte entry.
std::string serverNameTable(const PresentationDescription& presentation, std::size_t size);

} // namespace Simulator
