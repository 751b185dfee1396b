#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "schema/StorageEnclosure.h"

namespace Diagnostics {

// Appends the bus parameters of each of the enclosure's drive-cage addresses, in list order,
// then, when the enclosure's first processor names a model whose subcomponent versions are
// known, those versions in that model's layout.
void collectStorageEnclosure(Schema::StorageEnclosure& enclosure, const DumpRecord& record);

} // namespace Diagnostics
