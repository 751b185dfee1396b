#pragma once

#include "interface/InterfaceName.h"

// Operation and result names of the diagnostic module, one namespace per device class.

namespace Interface::DiagnosticMod::Array {
INTERFACE_NAME(OPERATION_WRITE_REFRESH_LOGICAL_DRIVES)
} // namespace Interface::DiagnosticMod::Array

namespace Interface::DiagnosticMod::ArrayController {
INTERFACE_NAME(OPERATION_READ_CONFIGURATION_DATA)
INTERFACE_NAME(OPERATION_READ_DEVICE_DIAGNOSTIC_INFO)
} // namespace Interface::DiagnosticMod::ArrayController

namespace Interface::DiagnosticMod::LogicalDrive {
INTERFACE_NAME(OPERATION_READ_SSD_CACHE_STATS)
// The solid-state cache statistics that the statistics read publishes in its result.
INTERFACE_NAME(ATTR_NAME_READ_CACHE_HITS)
INTERFACE_NAME(ATTR_NAME_READ_CACHE_HIT_RATE)
INTERFACE_NAME(ATTR_NAME_READ_CACHE_MISSES_TOTAL)
INTERFACE_NAME(ATTR_NAME_WRITE_CACHE_HITS)
INTERFACE_NAME(ATTR_NAME_WRITE_CACHE_HIT_RATE)
INTERFACE_NAME(ATTR_NAME_WRITE_CACHE_MISSES_TOTAL)
// The misses by reason, which the show output does not print.
INTERFACE_NAME(ATTR_NAME_READ_CACHE_MISSES_DO_LOAD)
INTERFACE_NAME(ATTR_NAME_READ_CACHE_MISSES_LOADING)
INTERFACE_NAME(ATTR_NAME_READ_CACHE_MISSES_SKIP)
INTERFACE_NAME(ATTR_NAME_READ_CACHE_MISSES_LOCKED)
INTERFACE_NAME(ATTR_NAME_WRITE_CACHE_MISSES_DO_LOAD)
INTERFACE_NAME(ATTR_NAME_WRITE_CACHE_MISSES_LOADING)
INTERFACE_NAME(ATTR_NAME_WRITE_CACHE_MISSES_SKIP)
INTERFACE_NAME(ATTR_NAME_WRITE_CACHE_MISSES_LOCKED)
} // namespace Interface::DiagnosticMod::LogicalDrive

namespace Interface::DiagnosticMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_FEATURE_NOT_SUPPORTED)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_PHYSICAL_DRIVE_COUNT_ZERO)
} // namespace Interface::DiagnosticMod::UnavailableOperationReason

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
