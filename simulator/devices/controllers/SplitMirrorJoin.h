#pragma once

#include <cstdint>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

inline constexpr std::uint8_t JOIN_REQUEST = 2;
// A join from the backup's side: the backup's data is the mirror's.
inline constexpr std::uint8_t ROLL_BACK_REQUEST = 0x0E;

// Join/Split Logical Drive (0x5E) with a join request for the logical drive of the unit: it
// and the logical drive the record names as the other volume (wOtherVolumeDriveNumber) name
// each other as split mirrors by their signatures. The other volume goes; the unit's logical
// drive becomes a mirror again (fault tolerance 2: RAID 1 on two drives, else 1+0; 6: RAID
// 1adm on three drives, else 1+0adm) on the drives of both arrays, which the record's data
// map must name. The first join of two arrays merges them: the other array's drives join the
// unit's array with its logical drives, which are still split and wait for their own join.
// A RAID 0 logical drive joins the same way with a temporary RAID 0 copy on new drives
// (RemirrorJoin.h), the two halves of a re-mirror.
// A roll back request (bBreakUpFlags 0x0E) is sent to the backup's logical drive: the mirror
// takes the backup's data and keeps the primary's number and place, and the backup goes.
// Refused, the machine unchanged: drives that are not split partners, a data map other than
// both arrays' drives, another fault-tolerance mode.
CommandOutcome joinLogicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command,
                                const LOGICAL_DRIVE_CONFIG& record);

} // namespace Simulator
