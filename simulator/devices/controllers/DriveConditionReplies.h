#pragma once

#include <optional>
#include <string>
#include <vector>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/machine/MachineDescription.h"

// The parts of Identify Physical Drive that tell how the controller reaches a drive or a tape
// drive (its phys, paths and carrier), and the tape drives' own device numbers and identity.
namespace Simulator {

// Phys, paths and the carrier's authentication of a drive.
void describeDriveConditions(PHYSICAL_DRIVE_STATUS& reply, const DriveConditions& conditions);
// The redundant-path maps, the active path and each path's port and box; the device's own bay
// stays where the reply has it.
void describePaths(PHYSICAL_DRIVE_STATUS& reply, const std::vector<DevicePathDescription>& paths);

// Tape drives are numbered after the controller's drives, in the order of its list.
unsigned tapeNumber(const ControllerDescription& controller, unsigned index);
// The place in the tape list of the tape drive with that device number; none when no tape
// drive has it.
std::optional<unsigned> tapeNumbered(const ControllerDescription& controller, unsigned number);
// A tape drive's Identify Physical Drive reply: its device number as bus and id, its place
// (unknown when the file gives none) and its paths.
void describeTape(PHYSICAL_DRIVE_STATUS& reply, const TapeDriveDescription& tape, unsigned number);
// The inquiry revision and the maker's product id a tape drive reports.
std::string tapeRevision(const TapeDriveDescription& tape);
std::string tapeProductId(const TapeDriveDescription& tape);

} // namespace Simulator
