#pragma once

#include <cstdint>

#include "payload_layouts/LogicalDriveLayouts.h"

// The size in blocks a configuration record asks for: the 64-bit count when its geometry says
// the drive is large, else the block count of the record, else (a new logical drive whose
// record carries only its geometry) cylinders x heads x sectors.
namespace Simulator {

std::uint64_t requestedBlocks(const LOGICAL_DRIVE_CONFIG& record);

} // namespace Simulator
