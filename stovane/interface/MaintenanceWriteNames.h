#pragma once

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/InterfaceName.h"

// The maintenance writes of tape drives, physical drives and arrays that the command-line
// program registers but does not offer, and their arguments.
namespace Interface::ConfigMod::TapeDrive {
INTERFACE_NAME(OPERATION_WRITE_DISABLE_ZELR_MODE)
INTERFACE_NAME(OPERATION_WRITE_ENABLE_ZELR_MODE)
} // namespace Interface::ConfigMod::TapeDrive

namespace Interface::ConfigMod::PhysicalDrive {
INTERFACE_NAME(OPERATION_WRITE_MODIFY_RIS)
INTERFACE_NAME(ATTR_NAME_MODIFY_RIS_OPTIONS)
INTERFACE_NAME(ATTR_VALUE_MODIFY_RIS_OPTIONS_RESET_ALL_MNP_STATISTICS)
INTERFACE_NAME(ATTR_VALUE_MODIFY_RIS_OPTIONS_CLEAR_PREDICTIVE_FAIL)
INTERFACE_NAME(ATTR_VALUE_MODIFY_RIS_OPTIONS_SET_PREDICTIVE_FAIL)
INTERFACE_NAME(ATTR_VALUE_MODIFY_RIS_OPTIONS_ERASE_MNP_DATA)
} // namespace Interface::ConfigMod::PhysicalDrive

namespace Interface::ConfigMod::Array {
INTERFACE_NAME(OPERATION_WRITE_ALIGN_LOGICAL_DRIVES)
} // namespace Interface::ConfigMod::Array

