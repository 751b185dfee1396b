#pragma once

#include "interface/InterfaceName.h"

// Arguments of the controller and SEP setting operations that no read publishes: the cache
// flush flag, the split read cache size and the SEP configuration mode.

namespace Interface::ConfigMod::ArrayController {
INTERFACE_NAME(ATTR_NAME_CACHE_FLAG)
INTERFACE_NAME(ATTR_VALUE_CACHE_FLAG_DISABLE)
INTERFACE_NAME(ATTR_VALUE_CACHE_FLAG_FLUSH)
INTERFACE_NAME(ATTR_NAME_TQHRAC)
INTERFACE_NAME(ATTR_VALUE_TQHRAC_DISABLED)
INTERFACE_NAME(ATTR_VALUE_TQHRAC_64MB)
INTERFACE_NAME(ATTR_VALUE_TQHRAC_128MB)
INTERFACE_NAME(ATTR_VALUE_TQHRAC_256MB)
} // namespace Interface::ConfigMod::ArrayController

namespace Interface::ConfigMod::SEP {
INTERFACE_NAME(ATTR_NAME_CONFIGURATION_MODE)
} // namespace Interface::ConfigMod::SEP
