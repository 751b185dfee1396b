#pragma once

#include "interface/InterfaceName.h"

// Attribute names and values that the controller and logical-drive views read or show as
// display-text keys and that no other name header declares.

namespace Interface::StorageMod::ArrayController {
INTERFACE_NAME(ATTR_NAME_SPARE_MODE)
INTERFACE_NAME(ATTR_NAME_VLQ_ENABLER_STATUS)
INTERFACE_NAME(ATTR_VALUE_VLQ_ENABLER_STATUS_OK)
INTERFACE_NAME(ATTR_VALUE_VLQ_ENABLER_STATUS_FAILED)
} // namespace Interface::StorageMod::ArrayController

namespace Interface::StorageMod::LogicalDrive {
INTERFACE_NAME(ATTR_VALUE_STATUS_TRANSFORMING)
} // namespace Interface::StorageMod::LogicalDrive
