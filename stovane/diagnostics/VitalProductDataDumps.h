#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/SCSIDevice.h"

namespace Diagnostics {

// Reads the unit serial number page (0x80) of the device and appends it to the record as the
// structure "VPD_PAGE_80" with the one member "bProductSerialNumber": the page-length bytes
// after the header as they are, never past the reply buffer. A failed read leaves the
// command-error record instead.
void dumpVPDPage80(SCSIDevice& device, DumpRecord record);

// Reads the device identification page (0x83) of the device and appends it to the record as
// the structure "VPD_PAGE_83", whose member "array" holds one instance per identification
// descriptor, in reply order: code set, identifier type, association, identifier length and
// the identifier's bytes. A failed read leaves the command-error record instead.
void dumpVPDPage83(SCSIDevice& device, DumpRecord record);

} // namespace Diagnostics
