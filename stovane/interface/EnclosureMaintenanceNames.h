#pragma once

#include "interface/InterfaceName.h"

// The names of the enclosure maintenance writes: the configuration modes an enclosure
// processor is set to, the storage enclosure's serial-number operation and why it is not
// offered.

namespace Interface::ConfigMod::SEP {
INTERFACE_NAME(ATTR_VALUE_CONFIGURATION_MODE_0)
INTERFACE_NAME(ATTR_VALUE_CONFIGURATION_MODE_1)
INTERFACE_NAME(ATTR_VALUE_CONFIGURATION_MODE_2)
INTERFACE_NAME(ATTR_VALUE_CONFIGURATION_MODE_3)
INTERFACE_NAME(ATTR_VALUE_CONFIGURATION_MODE_4)
INTERFACE_NAME(ATTR_VALUE_CONFIGURATION_MODE_5)
INTERFACE_NAME(ATTR_VALUE_CONFIGURATION_MODE_6)
INTERFACE_NAME(ATTR_VALUE_CONFIGURATION_MODE_7)
} // namespace Interface::ConfigMod::SEP

namespace Interface::ConfigMod::StorageEnclosure {
INTERFACE_NAME(OPERATION_WRITE_SET_STORAGE_ENCLOSURE_SERIAL_NUMBER)
} // namespace Interface::ConfigMod::StorageEnclosure

namespace Interface::ConfigMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_SUPPORTED_DRIVE_CAGE_NOT_FOUND)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_SERIAL_NUMBER_NOT_CHANGEABLE)
} // namespace Interface::ConfigMod::UnavailableOperationReason
