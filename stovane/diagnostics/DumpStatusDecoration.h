#pragma once

#include "diagnostics/records/DumpRecord.h"

namespace Diagnostics {

// Adds ATTR_NAME_STATUS alone (a severity text) to the structure's member of that name, every
// other key of its map kept; a member that is not there loses it.
void decorateStatus(const DumpRecord& structure, const char* memberName, const char* severity);

} // namespace Diagnostics
