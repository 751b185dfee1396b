#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/SCSIDevice.h"

namespace Diagnostics {

// Publishes below the record the host attributes of an external storage system as the
// structure "HOST_MODE_ATTRIBUTES": its "array" of "HOST_MODE_ATTRIBUTE []" instances, one per
// host port with a port name, 31 apart, each with the host mode number, host status, port
// name, alias and LUN offset. A storage system that refuses the access code and the empty
// code gets the command-error record of the last send.
void dumpHostModeAttributes(SCSIDevice& device, DumpRecord record);

// Publishes below the record the host modes the storage system offers as the structure
// "HOST_MODE_ELEMENTS": its "array" of "HOST_MODE_ELEMENT []" instances, all at offset 0, in
// ascending order of host mode number, each with the number and the name; on refusal as above.
void dumpHostModeElements(SCSIDevice& device, DumpRecord record);

} // namespace Diagnostics
