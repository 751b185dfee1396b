#pragma once

#include "interface/InterfaceName.h"

// The argument of an array expansion: whether the logical drives keep their parity-group
// counts (the array grows in multiples of them) or grow by whole parity groups.
namespace Interface::ConfigMod::Array {
INTERFACE_NAME(ATTR_NAME_EXPAND_TYPE)
INTERFACE_NAME(ATTR_VALUE_EXPAND_TYPE_ORIGINAL)
INTERFACE_NAME(ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS)
} // namespace Interface::ConfigMod::Array
