#pragma once

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/InterfaceName.h"

// The spare drives of an array and the controller's spare activation mode: the arguments the
// two writes take, why they refuse a drive and why they are not offered.
namespace Interface::ConfigMod::Array {
// Why a drive cannot become a spare of the array.
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_STATUS_NOT_OK)
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_SPARE_DRIVE_SIZE_TOO_SMALL)
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE)
// Taking every spare away from an array is asked for in so many words: a request that names
// no spare and lacks this argument is refused rather than read as "none".
INTERFACE_FLAG(REMOVE_ALL_SPARES)
} // namespace Interface::ConfigMod::Array

namespace Interface::ConfigMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ONE_PHYSICAL_DRIVE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NEEDS_FAULT_TOLERANT_LOGICAL_DRIVE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_HAS_FAILED_DATA_DRIVE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ASSIGNABLE_SPARES_NOT_AVAILABLE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_ACTIVE_SPARE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_ROAMING_SPARE_ARRAY_HAS_RAID_0_DRIVE)
} // namespace Interface::ConfigMod::UnavailableOperationReason

namespace Interface::StorageMod::ArrayController {
// The values of the spare activation mode (ATTR_NAME_SPARE_MODE).
INTERFACE_NAME(ATTR_VALUE_SPARE_MODE_LEGACY)
INTERFACE_NAME(ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD)
} // namespace Interface::StorageMod::ArrayController
