#pragma once

#include "core/OperationReturn.h"
#include "diagnostics/records/DumpRecord.h"
#include "schema/StorageSystem.h"

namespace Diagnostics {

// Appends to the storage system's diagnostic record, in this order: the controller-level
// structures of its controller (the monitoring ones skipped for one firmware family), its
// enclosure status with each installed fan, power supply, voltage regulator module and
// temperature sensor decoded bit by bit, its connection-name table, then its host modes and
// its access list where the storage system keeps them. A failed Identify Controller is
// recorded in the result; every other failure leaves its error record and the visit goes on.
void collectStorageSystem(Schema::StorageSystem& system, const DumpRecord& record, Core::OperationReturn& result);

} // namespace Diagnostics
