#pragma once

#include "interface/InterfaceName.h"

// Operation names of the diagnostic module, one namespace per device class.

namespace Interface::DiagnosticMod::Array {
INTERFACE_NAME(OPERATION_WRITE_REFRESH_LOGICAL_DRIVES)
} // namespace Interface::DiagnosticMod::Array

namespace Interface::DiagnosticMod::ArrayController {
INTERFACE_NAME(OPERATION_READ_CONFIGURATION_DATA)
INTERFACE_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
} // namespace Interface::DiagnosticMod::ArrayController

namespace Interface::DiagnosticMod::LogicalDrive {
INTERFACE_NAME(OPERATION_READ_SSD_CACHE_STATS)
} // namespace Interface::DiagnosticMod::LogicalDrive

namespace Interface::DiagnosticMod::PhysicalDrive {
INTERFACE_NAME(OPERATION_WRITE_FAIL_PHYSICAL_DRIVE)
INTERFACE_NAME(OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES)
} // namespace Interface::DiagnosticMod::PhysicalDrive

namespace Interface::DiagnosticMod::SEP {
INTERFACE_NAME(OPERATION_READ_SEP_INFO)
} // namespace Interface::DiagnosticMod::SEP

namespace Interface::DiagnosticMod::StorageSystem {
INTERFACE_NAME(OPERATION_READ_CONFIGURATION_DATA)
} // namespace Interface::DiagnosticMod::StorageSystem
