#pragma once

#include <cstdint>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/machine/MachineDescription.h"

// The settings of a configuration record that the emulated controller keeps as told: taken
// from a Set Configuration record and put back into the Sense Configuration reply.
namespace Simulator {

// The sectors per track a logical drive's geometry has when its record names none.
constexpr unsigned DEFAULT_SECTORS_PER_TRACK = 32;

// The sectors per track of the logical drive's geometry, as its record was written.
unsigned sectorsPerTrackOf(const LogicalDriveDescription& drive);

// The signature a logical drive configured without one reports.
std::uint32_t defaultSignature(const LogicalDriveDescription& drive);

void takeVolumeRecord(LogicalDriveDescription& drive, const LOGICAL_DRIVE_CONFIG& record);
void describeVolumeRecord(LOGICAL_DRIVE_CONFIG& reply, const LogicalDriveDescription& drive);

} // namespace Simulator
