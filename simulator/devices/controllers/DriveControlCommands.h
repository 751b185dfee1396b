#pragma once

#include <cstdint>
#include <optional>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/devices/controllers/ArrayControllerEmulator.h"
#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/machine/MachineStore.h"

namespace Simulator {

// The commands that put a drive or a logical drive into another state, kept in the machine
// file:
// - Fail Physical Drive (0xF1, 512 bytes written): the drive its payload's first word names
//   (by its number on a SAS-family controller, by its number plus 128 on an older one) fails,
//   marked as failed by the command;
//   each logical drive of its array runs degraded ("interim recovery") while the level
//   tolerates the failed drives, and fails beyond that. Refused for a number that names no
//   drive.
// - Bypass Volume State (0x52) and Accept Media Exchange (0xE0), no data: the addressed
//   logical drive is no longer held after a failed transformation, or waiting for its media.
//   Refused for a number that names no logical drive.
// Answers nothing for any other command.
std::optional<CommandOutcome> answerDriveControl(MachineStore& store, const ControllerPath& path,
                                                 const LegacyCommand& command);

// The failure reason a drive's Identify reply gives: the fail-drive command (4) for a drive
// that command failed, else 1 for a failed drive, 0 for a sound one.
std::uint8_t lastFailureReason(const PhysicalDriveDescription& drive);

// How a held logical drive shows in its status reply.
void describeVolumeHold(LOGICAL_DRIVE_STATUS& reply, const LogicalDriveDescription& drive);

} // namespace Simulator
