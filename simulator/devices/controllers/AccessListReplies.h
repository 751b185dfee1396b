#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "simulator/machine/MachineDescription.h"

// A storage system's access list as it reports it: the REPORT ACL parameter data (a header
// with the data length and generation, then one access-control page per initiator, its
// Fibre Channel TransportID and its logical units by flat space addressing), and the server
// name table of its connection names.
namespace Simulator {

std::string accessListReport(const PresentationDescription& presentation);
// REPORT HOST MODES: the host modes every emulated storage system keeps, a 20-byte descriptor
// each (number, name in bytes 4-19); REPORT HOST ATTRIBUTES: a 40-byte descriptor (host mode
// number, port name at byte 8) per initiator whose host mode is set.
std::string hostModesReport();
std::string hostAttributesReport(const PresentationDescription& presentation);
// The host modes a machine file may name.
const std::vector<std::string>& hostModeNames();
// The table of `size` bytes: the entry count (little-endian), then per named initiator its
// name (16 bytes) and its port name (8 bytes, big-endian) in a 32-byte entry.
std::string serverNameTable(const PresentationDescription& presentation, std::size_t size);

} // namespace Simulator
