#pragma once

#include "commands/SCSIStatus.h"
#include "diagnostics/records/DumpRecord.h"

namespace Diagnostics {

// Appends to the parent, in place of a structure that a failed command did not return, an
// ATTR_NAME_STRUCTURE record of that structure name (and variation, when not null; both
// constant texts) whose ATTR_NAME_ERROR children carry the status of the failed send: the
// low-level status alone when the transport failed, else the command status, SCSI status,
// sense key, ASC and ASCQ.
void publishStatusError(const SCSIStatus& status, const char* structureName, const DumpRecord& parent,
                        const char* variation);

} // namespace Diagnostics

namespace Operations {

// The same for any controller or SCSI command, all of which carry their SCSIStatus.
template <class Command>
void publishCommandError(const Command& command, const char* structureName, Diagnostics::DumpRecord parent,
                         const char* variation)
{
    Diagnostics::publishStatusError(static_cast<const SCSIStatus&>(command), structureName, parent, variation);
}

} // namespace Operations
