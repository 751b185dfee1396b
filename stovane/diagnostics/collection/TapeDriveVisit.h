#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "schema/TapeDrive.h"

namespace Diagnostics {

// Appends the tape drive's drive status and its pass-through special inquiry, then, unless
// its controller passes no SCSI commands to its drives, its inquiry pages 0x80 and 0x83. A
// failed read leaves its error record and the visit goes on.
void collectTapeDrive(Schema::TapeDrive& drive, const DumpRecord& record);

} // namespace Diagnostics
