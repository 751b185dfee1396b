#pragma once

#include <string>
#include <vector>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// Whether a configuration record's data drives heal the array: they are the array's drives
// with each failed one replaced by a healthy drive that no array holds, as many of each.
bool replacesFailedDrives(const ControllerDescription& controller, const ArrayDescription& array,
                          const std::vector<std::string>& drives);

// Heals the array onto the drives (see replacesFailedDrives): each new drive takes the place
// of a failed one, in the order of the record, and the failed drives leave the array. The
// array's logical drives that ran without a drive wait for their rebuild. Answers false, and
// changes nothing, for drives that do not heal the array.
bool replaceFailedDrives(ControllerDescription& controller, ArrayDescription& array, const std::vector<std::string>& drives);

// The same for the array that holds the logical drive of the number, when one does.
bool healArrayHolding(ControllerDescription& controller, unsigned logicalDrive, const std::vector<std::string>& drives);

}  // namespace Simulator
