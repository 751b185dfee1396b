#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "schema/PhysicalDrive.h"

namespace Diagnostics {

// Appends to the physical drive's diagnostic record, in this order: its drive status; for a
// solid-state drive its wear gauge; its monitoring statistics since the factory and since the
// last reset; on a controller without the SAS features the controller's monitoring violations
// and the drive's monitoring parameters; its error log (the serial form with the SAS features,
// else the parallel form); then, unless its controller is one that passes no SCSI commands to
// its drives, its mode pages and inquiry pages 0x80 and 0x83. A failed read leaves its error
// record; a monitoring read refused with the cached-data sense also publishes the buffer it
// left, marked cached.
void collectPhysicalDrive(Schema::PhysicalDrive& drive, const DumpRecord& record);

} // namespace Diagnostics
