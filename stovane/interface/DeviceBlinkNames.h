#pragma once

#include "interface/InterfaceName.h"

// The arguments of the device blink operation (its name is in ConfigModNames.h).
namespace Interface::ConfigMod::ArrayController {
INTERFACE_NAME(ATTR_NAME_BLINK_INTERVAL)
INTERFACE_FLAG(CONCATENATE)
} // namespace Interface::ConfigMod::ArrayController
