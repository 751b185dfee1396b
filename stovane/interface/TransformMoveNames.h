#pragma once

#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/InterfaceName.h"

// The argument of moving a logical drive: onto a new array or onto an existing one. The
// names of the move, replace and gap-closing reasons and failures come with it.

namespace Interface::ConfigMod::LogicalDrive {
INTERFACE_NAME(ATTR_NAME_MOVE_TYPE)
INTERFACE_NAME(ATTR_VALUE_MOVE_TYPE_NEW_ARRAY)
INTERFACE_NAME(ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY)
} // namespace Interface::ConfigMod::LogicalDrive
