#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

#include <cstdint>

namespace Diagnostics {

// "SENSE_BUS_PARAMETERS" of the drive box `box` on bus `bus`, read through the command
// interface of the box's device (a drive cage or storage enclosure) and appended below the
// parent as one structure record, or its error record when the read fails. Beside the members:
// the meaning and severity of each connection flag set (bits 8 to 15 read as the controller's
// identify data says: SAS or parallel SCSI), the devices of its enclosure processors and
// expanders, the processors' types, the failure state of its I/O modules and redundant paths,
// the zoning of bays 0 to 127, its enclosure's fan and power-supply modules and, on a
// controller of more than 128 drives, its extended installed-drive and bus maps.
void dumpSenseBusParameters(TOLKDevice& device, const DumpRecord& parent, const std::uint8_t& box,
                            const std::uint8_t& bus);

} // namespace Diagnostics
