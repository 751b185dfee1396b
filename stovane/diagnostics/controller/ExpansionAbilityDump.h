#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

namespace Diagnostics {

// Reads which transformations the controller supports and publishes "SENSE_EXPANSION_ABILITY"
// (or its error record): the five support bits in both states, and for every logical drive of
// the controller its transformation-capability status, from the fixed array of 32 and, on a
// controller of more than 32 logical drives, from the extended array that the reply locates.
// The extended array is read only when it lies wholly inside the delivered reply.
void dumpExpansionAbility(TOLKDevice& controller, const DumpRecord& parent);

} // namespace Diagnostics
