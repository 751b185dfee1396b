#pragma once

#include "diagnostics/records/DumpRecord.h"
#include "schema/LogicalDrive.h"

namespace Diagnostics {

// Appends to the logical drive's diagnostic record, in this order, each as its structure record
// (decorated) or its error record: IDENTIFY_LOGICAL_DRIVE, LOGICAL_DRIVE_CONFIG,
// LOGICAL_DRIVE_STATUS, MIRROR_DRIVE_PAIR_INFO (for the mirrored and parity-group RAID levels
// on a controller that reports mirror pairs), VOLUME_PROFILE_DATA_TOTAL (on the two controller
// models that keep one), then the inquiry pages VPD_PAGE_80 and VPD_PAGE_83 of the drive itself.
// A logical drive below no array controller gets neither the mirror pairs nor the profile.
void collectLogicalDrive(Schema::LogicalDrive& drive, const DumpRecord& record);

} // namespace Diagnostics
