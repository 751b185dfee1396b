#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "transport/TOLKDevice.h"

#include <cstdint>

namespace Diagnostics {

// "PHYSICAL_DRIVE_STATUS" of the device the controller knows by `driveNumber` (a physical or
// tape drive, an expander, an enclosure processor, an external controller's port), read with
// the identify-physical-drive command through the device's command interface and appended below
// the parent as one structure record, or its error record when the read fails. Beside the
// members: its stamp, last failure reason, rotational speed and interface, the meaning and
// severity of each device flag, per PHY the device type connected, the device attached and the
// link rate, its support state in an external storage system and a failed redundant path.
void dumpPhysicalDriveStatus(TOLKDevice& device, const DumpRecord& parent, const std::uint16_t& driveNumber);

} // namespace Diagnostics
