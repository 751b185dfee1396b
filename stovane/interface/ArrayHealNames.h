#pragma once

#include "interface/InterfaceName.h"

// The reasons a heal of an array is not offered, and why one that was asked for failed.
namespace Interface::ConfigMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NO_FAILED_DRIVES)
} // namespace Interface::ConfigMod::UnavailableOperationReason

namespace Interface::ConfigMod::Array {
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL)
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS)
} // namespace Interface::ConfigMod::Array
