#pragma once

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/InterfaceName.h"

// Names of the configuration maintenance operations: the argument of a logical drive's
// deletion, and the result attribute that names the settings operation that failed while a
// controller's defaults were being restored.
namespace Interface::StorageMod::LogicalDrive {
INTERFACE_NAME(ATTR_NAME_CACHE_DESTROY_TYPE)
INTERFACE_NAME(ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED)
INTERFACE_NAME(ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE)
} // namespace Interface::StorageMod::LogicalDrive

namespace Interface::ConfigMod::OperationReturn {
INTERFACE_NAME(ATTR_NAME_FAILED_OPERATION_NAME)
} // namespace Interface::ConfigMod::OperationReturn
