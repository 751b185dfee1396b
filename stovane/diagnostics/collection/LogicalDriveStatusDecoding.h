#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "diagnostics/collection/LogicalDriveDriveEntries.h"
#include "diagnostics/records/DumpRecord.h"

#include <cstdint>

namespace Diagnostics {

// What the status decoding needs beside the reply.
struct LogicalDriveStatusContext {
    Common::shared_ptr<Core::Device> drive;
    LogicalDriveDriveSets sets;
    // Subtracted from the classic and big rebuilding-drive bytes: 0 or 128.
    std::uint16_t rebuildDriveOffset;
    std::uint16_t maximumDrives;
};

// Decorates the "LOGICAL_DRIVE_STATUS" record of a logical drive, in member order: the unit
// status and its severity; the failed, replacement, active-spare, replaced-and-marked-good and
// path-failed drives; the drives' read, write and remap errors (a warning where not zero); the
// drive each active spare stands in for; the spare, media-exchange, cache-failure, unit and
// cabling flags; the expand failure; the rebuilding drive while recovering; then, above 128
// drives, the extended maps.
void decorateLogicalDriveStatus(const DumpRecord& structure, const std::uint8_t* reply, std::uint32_t delivered,
                                const LogicalDriveStatusContext& context);

} // namespace Diagnostics
