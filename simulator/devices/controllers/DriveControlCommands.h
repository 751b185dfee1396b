#pragma once

#include <cstdint>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

// The commands that put a drive or a logical drive into another state, kept in the machine
// file.
inline constexpr std::uint8_t FAIL_PHYSICAL_DRIVE_OPCODE = 0xF1;
inline constexpr std::uint8_t BYPASS_VOLUME_STATE_OPCODE = 0x52;
inline constexpr std::uint8_t ACCEPT_MEDIA_EXCHANGE_OPCODE = 0xE0;

// Fail Physical Drive (512 bytes written): the drive its payload's first word names (by its
// number on a SAS-family controller, by its number plus 128 on an older one) fails, marked as
// failed by the command; each logical drive of its array runs degraded ("interim recovery")
// while the level tolerates the failed drives, and fails beyond that. Refused for a number
// that names no drive.
CommandOutcome failPhysicalDrive(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
// Bypass Volume State and Accept Media Exchange, no data: the addressed logical drive is no
// longer held after a failed transformation, or waiting for its media. Refused for a number
// that names no logical drive.
CommandOutcome bypassVolumeState(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);
CommandOutcome acceptMediaExchange(MachineStore& store, const ControllerPath& path, const LegacyCommand& command);

// The failure reason a drive's Identify reply gives: the fail-drive command (4) for a drive
// that command failed, else 1 for a failed drive, 0 for a sound one.
std::uint8_t lastFailureReason(const PhysicalDriveDescription& drive);

// How a held logical drive shows in its status reply.
void describeVolumeHold(LOGICAL_DRIVE_STATUS& reply, const LogicalDriveDescription& drive);

} // namespace Simulator
