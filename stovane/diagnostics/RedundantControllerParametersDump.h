#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

namespace Diagnostics {

// "REDUNDANT_CONTROLLER_PARAMETERS" of an array controller or storage system: the redundancy
// modes it supports and runs in, its status in the pair, why redundancy failed and its slot
// control flags; in the asymmetric active-active mode also, for each logical drive below the
// owning controller, the slot of the controller that owns it now and of the one preferred.
void dumpRedundantControllerParameters(TOLKDevice& device, const DumpRecord& parent);

} // namespace Diagnostics
