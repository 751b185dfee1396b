#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "simulator/machine/MachineDescription.h"
#include "simulator/machine/DeviceVocabulary.h"

// A storage system's access list as it reports it: the REPORT ACL parameter data (a header
// with the data length and generation, then one access-control page per initiator, its
// Fibre Channel TransportID and its logical units by flat space addressing), and the server
// name table of its connection names.
namespace Simulator {

std::string accessListReport(const PresentationDescription& presentation);
// REPORT HOST MODES: the host modes every emulated storage system keeps, a 20-byte descriptor
// each (number, name in bytes 4-19), "Default" first; REPORT HOST ATTRIBUTES: a 40-byte
// descriptor (host mode number, port name at byte 8, the connection name as its alias at byte
// 16, the LUN offset big-endian at byte 32) per initiator of the access list, one whose host
// mode is not set with "Default".
std::string hostModesReport();
std::string hostAttributesReport(const PresentationDescription& presentation);
// The management access code a storage system may be given, and whether a management command
// block's code field (8 bytes) carries it: the code zero-padded, all zero when none is set.
bool carriesAccessCode(const std::uint8_t* codeField, const PresentationDescription& presentation);
// The server-name table's layout: the entry count, then 32-byte entries of a connection name
// and an initiator's port name.
inline constexpr std::size_t SERVER_NAME_TABLE_SIZE = 2048;
inline constexpr std::size_t SERVER_ENTRIES_OFFSET = 2;
inline constexpr std::size_t SERVER_ENTRY_SIZE = 32;
inline constexpr std::size_t SERVER_NAME_WIDTH = 16;
inline constexpr std::size_t SERVER_ID_OFFSET = 16;
inline constexpr std::size_t SERVER_ID_WIDTH = 16;
inline constexpr std::size_t SERVER_PORT_NAME_WIDTH = 8;

// The table of `size` bytes: the entry count (little-endian), then per named initiator its
// name (16 bytes) and its port name (8 bytes, big-endian) in a 32-byte entry.
std::string serverNameTable(const PresentationDescription& presentation, std::size_t size);

} // namespace Simulator
