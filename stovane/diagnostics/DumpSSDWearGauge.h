#pragma once

#include "core/Device.h"
#include "diagnostics/records/DumpRecord.h"

namespace Diagnostics {

// The structure "VANTIS_SSD_WEAR_GAUGE" of a solid-state drive, copied from the wear attributes
// that the solid-state information read left on the drive: "Status" and "Supported" always
// ("Supported" is "FALSE" when the drive has no wear data), the figures and warnings only when
// the wear data is supported, each only when the drive has its attribute. Sends nothing.
void dumpSSDWearGauge(Core::Device& drive, DumpRecord record);

} // namespace Diagnostics
