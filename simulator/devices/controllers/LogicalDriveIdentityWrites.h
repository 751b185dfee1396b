#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

// How the emulated controller renumbers its logical drives (Reorder Logical Drives, 0x56) and
// labels one (Label Logical Drive, 0x57). Both change every controller of a storage system
// alike, and a refused command leaves the machine file as it was.
namespace Simulator {

inline constexpr std::uint8_t REORDER_LOGICAL_DRIVES_OPCODE = 0x56;
inline constexpr std::uint8_t LABEL_LOGICAL_DRIVE_OPCODE = 0x57;

// The volume identifier Identify Logical Drive reports, which Label Logical Drive must name.
std::uint32_t volumeIdentifierOf(const LogicalDriveDescription& drive);

// The unit-number map gives each logical-drive number i its new number: 32 one-byte entries
// on a controller of at most 32 logical drives, else one 16-bit entry per logical drive at the
// offset the record names (with the controller's own limit beside it). Every place that holds
// a number follows its logical drive: the boot volumes, the cached drive of a cache logical
// drive, the storage system's access list. A logical drive keeps its identity: the
// identifier and signature it reported under its old number are kept in the file. Refused: a
// map that is not a permutation of the controller's numbers, or a layout that does not fit
// the data or the controller.
CommandOutcome reorderLogicalDrives(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

// The label (up to its first zero byte, at most 64 bytes) of the logical drive the unit names.
// Refused: no such logical drive, an identifier other than the one it reports, a label byte
// outside printable ASCII.
CommandOutcome labelLogicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
