#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

namespace Diagnostics {

// "SURFACE_STATUS": the background surface analysis of a controller, read with one sense
// command through the device's command interface and appended below the parent as one
// structure record (or, when the command fails, its error record). Beside the members, each
// element of a per-drive array that belongs to an existing drive below the owning controller
// gets an index entry associating it with that drive; on a controller with the extended drive
// maps the current volume names its logical drive; on a controller of more than 32 logical or
// 128 physical drives the extension arrays of the reply are published as members of their own.
void dumpSurfaceStatus(TOLKDevice& device, const DumpRecord& parent);

} // namespace Diagnostics
