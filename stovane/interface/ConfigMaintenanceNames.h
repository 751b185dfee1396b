#pragma once

#include "interface/InterfaceName.h"

// Names of the configuration maintenance operations: why a deletion is not offered, the
// argument of a logical drive's deletion, and the result attribute that names the settings
// operation that failed while a controller's defaults were being restored.
namespace Interface::ConfigMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_PRIMARY_LOGICAL_DRIVE_IN_ARRAY)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS)
} // namespace Interface::ConfigMod::UnavailableOperationReason

namespace Interface::StorageMod::LogicalDrive {
INTERFACE_NAME(ATTR_NAME_CACHE_DESTROY_TYPE)
INTERFACE_NAME(ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED)
INTERFACE_NAME(ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE)
} // namespace Interface::StorageMod::LogicalDrive

namespace Interface::ConfigMod::OperationReturn {
INTERFACE_NAME(ATTR_NAME_FAILED_OPERATION_NAME)
} // namespace Interface::ConfigMod::OperationReturn
