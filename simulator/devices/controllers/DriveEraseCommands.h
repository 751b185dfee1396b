#pragma once

#include <cstdint>

#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

// How the emulated controller erases its unassigned drives: Erase Drive (0xE4) writes back
// the erase-state record with one drive's word set, and the controller erases that drive on
// its own, on the machine's clock, at the pace its size gives; Sense Drive Erase Progress
// (0xE5) shows where each erase stands.
namespace Simulator {

inline constexpr std::uint8_t ERASE_DRIVE = 0xE4;

// The erase as it stands at `now`: one on the clock is erasing, at the percent its time gives
// (or the one it is held at), until it has run its time; then it has completed.
EraseDescription eraseAt(const EraseDescription& erase, std::uint64_t now);

// Erase Drive (0xE4) on a controller that reports drive erase. The record holds exactly one
// non-zero word, for a physical or a logical drive of the controller: 0x0001 with a pattern
// code (0x00, 0x20, 0x40, 0x60: patterns 1 to 4) in bits 5 to 7, or with the code of a
// sanitize method the drive has (DriveSanitize.h), starts erasing an unassigned physical
// drive that is not failed, 0x8001 with a pattern code a logical drive that is "ok"
// and not transforming (its status is then "erasing"), either without an erase or after one
// that failed or was aborted; 0x0002 stops a running erase (it is then aborted) or returns a
// drive whose erase has ended to service (its erase state goes, and a logical drive is "ok"
// again). Refused, the machine unchanged: any other request, a record too short for its word
// arrays, a physical drive in an array or a spare.
CommandOutcome eraseDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

} // namespace Simulator
