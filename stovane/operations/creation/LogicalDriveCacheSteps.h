#pragma once

#include <cstdint>

#include "core/OperationReturn.h"
#include "schema/Array.h"

namespace Operations {

class WriteCreateLogicalDrive;

// Sets the controller cache use of a logical drive just configured on the array, as the
// operation's arguments ask. A failed command leaves its failure in the result.
void applyLogicalDriveCacheSetting(const WriteCreateLogicalDrive& operation, Schema::Array& array, std::uint16_t number,
                                   Core::OperationReturn& result);

// Binds the new caching volume to the primary logical drive it caches. Answers whether the
// result is still a success.
bool configureCachingLogicalDrive(const WriteCreateLogicalDrive& operation, Schema::Array& array, std::uint16_t primary,
                                  std::uint16_t cache, Core::OperationReturn& result);

}  // namespace Operations
