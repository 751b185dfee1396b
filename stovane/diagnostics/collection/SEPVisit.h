#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "schema/SEP.h"

namespace Diagnostics {

// Appends the drive status of the processor's device number, then, when the processor's own
// information read succeeds, "HARDWARE_REVISIONS" with its ASIC revision.
void collectSEP(Schema::SEP& sep, const DumpRecord& record);

} // namespace Diagnostics
