#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "schema/NonVantisController.h"

namespace Diagnostics {

// Appends "NON_VANTIS_CONTROLLER_INFO", built from the description, device name and PCI
// location that discovery published on the adapter; sends nothing.
void collectNonArrayController(const Schema::NonVantisController& controller, const DumpRecord& record);

} // namespace Diagnostics
