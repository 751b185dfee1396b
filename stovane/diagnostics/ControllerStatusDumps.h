#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

namespace Diagnostics {

// Controller-wide structures, each read with one sense command through the device's command
// interface and appended below the parent as one structure record (or, when the command
// fails, its error record). None reports a failure: the diagnostic read goes on.

// "MNP_STATUS": the members alone.
void dumpMNPStatus(TOLKDevice& device, const DumpRecord& parent);
// "SUBSYSTEM_PARAMETERS": the host-bus-adapter mode's firmware and option-ROM revisions
// tied to the controller attributes of the same meaning.
void dumpSubsystemParameters(TOLKDevice& device, const DumpRecord& parent);
// "SENSE_MNP_VIOLATIONS": per drive, the thresholds exceeded since power-on or the factory.
void dumpSenseMNPViolations(TOLKDevice& device, const DumpRecord& parent);
// "MAINTENANCE_OPERATION": per drive, the maintenance operations running on it.
void dumpMaintenanceOperation(TOLKDevice& device, const DumpRecord& parent);

} // namespace Diagnostics
