#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

inline constexpr std::uint8_t JOIN_SPLIT_LOGICAL_DRIVE = 0x5E;

// The split-mirror marks of a logical drive in its configuration record: its own and its
// partner's signatures, the hidden flag and the backup property with its time stamp.
void describeSplitMirror(LOGICAL_DRIVE_CONFIG& reply, const LogicalDriveDescription& drive);
// A configuration write keeps a split logical drive's backup property and time stamp as the
// record gives them; one without a partner signature unlinks it from its partner and sets
// whether it is hidden as the record says.
void takeSplitMirrorMarks(LogicalDriveDescription& drive, const LOGICAL_DRIVE_CONFIG& record);

// The drives a configuration record's data map names, by location; none when a drive is not
// the controller's or the map's extended area lies outside the record.
std::optional<std::vector<std::string>> recordDataDrives(const ControllerDescription& controller, const LegacyCommand& command);

// Join/Split Logical Drive (0x5E) with a split request (bBreakUpFlags 1) for a mirrored logical
// drive: the drives its record names stay with it at one copy fewer (two-way mirroring becomes
// RAID 0, three-way becomes RAID 1 or 1+0), the other copy's drives form a new array holding
// the new volume, RAID 0 of the same size, numbered and signed as the record says and hidden.
// The first split of an array splits its drives for all its logical drives; each of them gets
// its own volume in the new array when its own split comes. A join request (bBreakUpFlags 2) is
// carried out by joinLogicalDrive. Refused, the machine unchanged: any
// other request, a logical drive that is not mirrored, a number in use or beyond the
// controller, drives that are not one copy fewer of the array's.
CommandOutcome joinSplitLogicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
