#pragma once

#include "interface/InterfaceName.h"

// Mirroring an array's RAID 0 logical drives onto new drives, and the two ways of doing it:
// expanding the array and migrating each logical drive, or joining each logical drive with a
// temporary RAID 0 logical drive on the new drives.
namespace Interface::ConfigMod::Array {
INTERFACE_NAME(OPERATION_WRITE_MIRROR_ARRAY)
INTERFACE_NAME(ATTR_NAME_MIRROR_TYPE)
INTERFACE_NAME(ATTR_VALUE_MIRROR_TYPE_EXPAND_EXISTING)
INTERFACE_NAME(ATTR_VALUE_MIRROR_TYPE_TEMP_REMIRROR)
} // namespace Interface::ConfigMod::Array
