#pragma once

#include <cstdint>

#include "payload_layouts/ControllerLayouts.h"
#include "core/OperationReturn.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "schema/Array.h"

namespace Operations {

// The record that binds a new caching volume to the primary logical drive it caches: the
// defaults (hashing, write-through, lines of 128 blocks, no command limits) changed by the
// caching arguments of the operation. Each invalid argument is reported on the result and
// every argument is still examined; a cache line longer than the line count of the chosen
// algorithm on the array's controller (whose figures are read for the check) is invalid.
LU_CACHE_CREATE buildCachingVolumeRecord(const WriteCreateLogicalDrive& operation, Schema::Array& array, std::uint16_t primary,
                                         Core::OperationReturn& result);

// The same checks without a record, before anything is sent; false when an argument is invalid.
bool checkCachingVolumeArguments(const WriteCreateLogicalDrive& operation, Schema::Array& array, Core::OperationReturn& result);

}  // namespace Operations
