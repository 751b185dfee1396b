#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Operations {

// The blocks each drive of the array holds up to the end of its last logical drive: the data
// offset plus the blocks per drive of the logical drive with the greatest data offset (of
// equal offsets the last found). 0 for an array without logical drives.
std::uint64_t arrayUsedBlocksPerDrive(const Common::shared_ptr<Core::Device>& array);

}  // namespace Operations
