#pragma once

#include "interface/InterfaceName.h"

// The arguments of splitting a mirrored array and of the actions on a split-mirror backup.
namespace Interface::ConfigMod::Array {
INTERFACE_FLAG(HIDE_BACKUP_VOLUME)
INTERFACE_NAME(ATTR_NAME_SPLIT_MIRROR_ACTION)
INTERFACE_NAME(ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR)
INTERFACE_NAME(ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK)
INTERFACE_NAME(ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP)
} // namespace Interface::ConfigMod::Array
