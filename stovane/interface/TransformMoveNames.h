#pragma once

#include "interface/ConfigModNames.h"
#include "interface/InterfaceName.h"

// The arguments, reasons and failures of moving a logical drive to another array, of moving
// all logical drives of an array onto other drives, and of closing the gaps of an array.

namespace Interface::ConfigMod::LogicalDrive {
INTERFACE_NAME(ATTR_NAME_MOVE_TYPE)
INTERFACE_NAME(ATTR_VALUE_MOVE_TYPE_NEW_ARRAY)
INTERFACE_NAME(ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY)
} // namespace Interface::ConfigMod::LogicalDrive

namespace Interface::ConfigMod::Array {
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_ARRAY_STATUS_NOT_OK)
} // namespace Interface::ConfigMod::Array

namespace Interface::ConfigMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_NO_GAPS)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ACE_NOT_SUPPORTED)
} // namespace Interface::ConfigMod::UnavailableOperationReason
