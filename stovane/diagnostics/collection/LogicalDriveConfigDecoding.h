#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "diagnostics/collection/LogicalDriveDriveEntries.h"
#include "diagnostics/records/DumpRecord.h"

#include <cstdint>

namespace Diagnostics {

// Decorates the "LOGICAL_DRIVE_CONFIG" record of a logical drive: the data distribution mode,
// RAID level and drive-type mixing as meanings of their members; the surface-analysis,
// protection, stripe-size lock-up and boot-support bits; the drives and spares assigned, in the
// classic, big and (above 128 drives) extended maps. Returns the drive sets the reply gives.
LogicalDriveDriveSets decorateLogicalDriveConfig(const DumpRecord& structure, const std::uint8_t* reply,
                                                 std::uint32_t delivered, std::uint16_t maximumDrives,
                                                 const Common::shared_ptr<Core::Device>& drive);

} // namespace Diagnostics
