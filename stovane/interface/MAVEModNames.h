#pragma once

#include "interface/InterfaceName.h"

// Attribute names of the device model's base module, common to every device.
namespace Interface::MAVEMod::Device {
INTERFACE_NAME(ATTR_NAME_TYPE)
}
