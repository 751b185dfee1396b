#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "schema/NonVantisPhysicalDrive.h"

namespace Diagnostics {

// Appends "PHYSICAL_DRIVE_INFO", built from the identity that discovery published on the
// drive, then for a solid-state drive its wear gauge; sends nothing.
void collectNonArrayDrive(Schema::NonVantisPhysicalDrive& drive, const DumpRecord& record);

} // namespace Diagnostics
