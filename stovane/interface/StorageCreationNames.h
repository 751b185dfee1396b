#pragma once

#include "interface/InterfaceName.h"

// Operation names, arguments, failure reasons and unavailable reasons of the creation of
// arrays and of the configuration of unassigned drives, unused space and whole controllers.

namespace Interface::ConfigMod::Array {
INTERFACE_NAME(OPERATION_WRITE_CONFIGURE_UNUSED_SPACE)
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE)
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_EXCEEDED_MAXIMUM_PHYSICAL_DRIVES_PER_ARRAY)
} // namespace Interface::ConfigMod::Array

namespace Interface::ConfigMod::ArrayController {
INTERFACE_NAME(OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE)
INTERFACE_PAIR(ASSIGN_SPARE, TRUE, FALSE)
} // namespace Interface::ConfigMod::ArrayController

namespace Interface::ConfigMod::StorageSystem {
INTERFACE_NAME(OPERATION_WRITE_AUTO_CONFIGURE_STORAGE)
} // namespace Interface::ConfigMod::StorageSystem

namespace Interface::ConfigMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_CACHE_ARRAY_EXISTS)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_SSD_DRIVES_FOR_CREATION_NOT_AVAILABLE)
} // namespace Interface::ConfigMod::UnavailableOperationReason
