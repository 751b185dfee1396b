#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/SCSIDevice.h"

namespace Diagnostics {

// Publishes below the parent the access-control list of a storage system with selective
// presentation, as the structure "SSP2_ACLENTRIES": its "array" of "SSP2_ACLENTRY []"
// instances, one per entry, 32 apart, each with the identifier type, the initiator's
// identifier, the grant-all flag and the logical drives it may reach. A storage system that
// answers the probe code presents everything and gets no record; one that refuses the access
// code and the empty code as well gets the command-error record of the last send.
void dumpSSP2ACLEntries(SCSIDevice* target, DumpRecord parent);

} // namespace Diagnostics
