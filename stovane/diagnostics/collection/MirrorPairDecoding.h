#pragma once

#include "common/String.h"
#include "diagnostics/collection/LogicalDriveDriveEntries.h"
#include "diagnostics/records/DumpRecord.h"

#include <cstdint>

namespace Diagnostics {

// Decorates the "MIRROR_DRIVE_PAIR_INFO" record of a logical drive: each drive of its big drive
// set gets an entry below pwPairedDrive that names its mirror partner (RAID 1 and 1+0) or its
// parity group (the other levels), then the extended table when the reply has one.
void decorateMirrorDrivePairs(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered,
                              std::uint16_t maximumDrives, const Common::string& raidLevel,
                              const LogicalDriveDriveSets& sets);

} // namespace Diagnostics
