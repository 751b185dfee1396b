#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/SCSIDevice.h"

namespace Diagnostics {

// Reads every current mode page of the device with MODE SENSE(10) and appends them to the
// record as the structure "MODE_SENSE_10": "bHeader" (the mode parameter header and the block
// descriptors) and one "ModePage" instance per page code, in ascending order, with the page
// number and the page's bytes. A failed read leaves the command-error record instead.
void dumpModeSense10Pages(SCSIDevice& device, DumpRecord record);

} // namespace Diagnostics
