#pragma once

#include "simulator/devices/controllers/ControllerView.h"
#include "simulator/devices/controllers/ExtendedReply.h"
#include "simulator/machine/MachineDescription.h"

// The mirror drive pair information of a logical drive, as the controller lays out its
// drives: a mirrored level pairs each data drive with the drive a half (a third, for three
// copies) of the array further on; a level with parity groups puts consecutive runs of drives
// in one group.
namespace Simulator {

void describeDriveGroups(ExtendedReply& reply, const ControllerDescription& controller, const LogicalDriveAt& at);

} // namespace Simulator
