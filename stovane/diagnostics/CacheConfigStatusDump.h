#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

namespace Diagnostics {

// "CACHE_CONFIG_STATUS": the controller's cache configuration and state, read through the
// device's command interface and appended below the parent as one structure record (its
// error record when the read fails). Beside the members it tells, for every logical drive of
// the owning controller, whether the array accelerator serves it (in the 32-drive map and, on
// a controller of more than 32 logical drives, in the extended map), the cache sizes in
// bytes, the cache board's state, the meaning and severity of the cache flags and of the
// disable code, and the NVRAM load status. Reports no failure.
void dumpCacheConfigStatus(TOLKDevice& device, const DumpRecord& parent);

} // namespace Diagnostics
