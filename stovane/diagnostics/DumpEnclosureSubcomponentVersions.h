#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/SCSIDevice.h"

namespace Diagnostics {

// The structure "SUBCOMPONENT_VERSIONS" of an enclosure processor: one member for each kind of
// subcomponent that reported a version, whose value lists the versions of its units as
// "(1) 1.60, (2) 1.62". Published below the record, or the command-error record of a failed
// read in its place; nothing is changed on the device.

// The processors that keep their versions in buffer 0xD0 (seven kinds of subcomponent). A
// buffer cut short or not holding together is a failed read.
void dumpEnclosureSubcomponentVersions(SCSIDevice& device, DumpRecord record);

// The processors that give their versions in the element descriptor page, guided by the
// configuration page (twenty-two kinds, after the processor's own revision as "SEP"). When only
// the element descriptor page fails, the structure keeps its member "SEP" and the command-error
// record follows it.
void dumpEnclosureSubcomponentVersions2(SCSIDevice& device, DumpRecord record);

} // namespace Diagnostics
