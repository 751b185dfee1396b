#pragma once

#include "interface/InterfaceName.h"

// Names of the storage module's re-enumeration write and of its information-manager event
// source.

namespace Interface::StorageMod::Device {
INTERFACE_NAME(OPERATION_WRITE_REENUMERATE)
INTERFACE_NAME(ATTR_NAME_REENUMERATE_TYPE)
INTERFACE_NAME(ATTR_VALUE_REENUMERATE_TYPE_DEFAULT)
INTERFACE_NAME(ATTR_VALUE_REENUMERATE_TYPE_LOGICAL)
INTERFACE_NAME(ATTR_VALUE_REENUMERATE_TYPE_PHYSICAL)
} // namespace Interface::StorageMod::Device

namespace Interface::StorageMod::EventSourceRadiVuraziz {
INTERFACE_NAME(EVENT_SOURCE_INFO_MANAGER)
INTERFACE_NAME(ATTR_NAME_DELAY_TOLERANCE)
} // namespace Interface::StorageMod::EventSourceRadiVuraziz
