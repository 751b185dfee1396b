#pragma once

#include "payload_layouts/LogicalDriveLayouts.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// A join that re-mirrors a RAID 0 logical drive onto new drives: the other volume is a RAID 0
// logical drive configured on drives of its own for the purpose, holding every whole cylinder
// of the logical drive's geometry (the record's), and the
// record names it by number alone (no other-volume signature). Each is the only logical
// drive of its array, with as many drives as the other, so that the joined mirror holds
// exactly the two halves.
bool isRemirrorPair(const ArrayDescription& targetArray, const LogicalDriveDescription& target, const ArrayDescription& otherArray,
                    const LogicalDriveDescription& other, const LOGICAL_DRIVE_CONFIG& record);

} // namespace Simulator
