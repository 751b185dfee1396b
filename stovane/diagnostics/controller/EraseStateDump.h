#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

namespace Diagnostics {

// Reads the controller's drive erase state and publishes it as "ERASE_STATE" (or its error
// record), with the per-drive state words of the physical drives (on a controller of more
// than 128) and of the logical drives (more than 32) as members of their own, each non-zero
// word with an index entry naming the drive. Only words inside the delivered reply are read:
// an array that reaches past it is shown empty, and the entries stop at the words copied.
void dumpEraseState(TOLKDevice& controller, const DumpRecord& parent);

} // namespace Diagnostics
