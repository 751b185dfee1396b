#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "schema/ArrayController.h"

namespace Diagnostics {

// Collects below the controller's diagnostic record, in a fixed order, its identify reply
// with the decoded drive maps, the controller's structure dumps of its path (local, local of
// the ZOQ_KESTOV family, or not local), the drive erase state where supported, the inquiry
// pages and, on a local controller of a known board, its NVRAM image. A failed command leaves
// its error record and the collection goes on.
void collectArrayController(Schema::ArrayController& controller, const DumpRecord& record);

} // namespace Diagnostics
