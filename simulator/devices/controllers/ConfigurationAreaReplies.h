#pragma once

#include <optional>
#include <string>

#include "payload_layouts/PhysicalDriveLayouts.h"
#include "simulator/devices/ScsiTarget.h"
#include "simulator/machine/MachineDescription.h"

// The configuration-data area a controller keeps on each of its drives, as the drives show
// it: its place in Identify Physical Drive, and its blocks to READ(10) and READ(16).
namespace Simulator {

// The bytes of drive `number`'s copy of the controller's area: byte 0 the drive's number (its
// low byte), the signature at its format's place (byte 8 for "NADR_RIS", byte 1 for the older
// two), the copy's text from byte 16 (the drive's own, else the controller's), and in the last
// two bytes the 16-bit sum (little-endian) of all the bytes before them. Empty when the
// controller keeps no area.
std::string configurationAreaCopy(const ControllerDescription& controller, unsigned number);

// Puts the area's first block and length into a drive's Identify Physical Drive reply.
void describeConfigurationArea(PHYSICAL_DRIVE_STATUS& reply, const ControllerDescription& controller);

// Answers a READ of drive `number` of a controller that keeps an area: the area's blocks as
// its copy holds them, zeros elsewhere. Nothing for any other command, or on a controller
// without an area.
std::optional<CommandOutcome> answerConfigurationAreaRead(const ControllerDescription& controller, unsigned number,
                                                          const ScsiIdentity& identity, const ScsiCommand& command);

} // namespace Simulator
