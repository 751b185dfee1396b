#pragma once

#include "interface/InterfaceName.h"

// What a commit that failed part-way publishes besides the failing command's status: the
// numbers of the logical drives already rewritten and of those left unsent, in writing
// order, separated by spaces.
namespace Interface::StorageMod::Array {
INTERFACE_NAME(ATTR_NAME_LOGICAL_DRIVES_WRITTEN)
INTERFACE_NAME(ATTR_NAME_LOGICAL_DRIVES_NOT_WRITTEN)
}  // namespace Interface::StorageMod::Array
