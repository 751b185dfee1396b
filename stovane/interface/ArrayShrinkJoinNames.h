#pragma once

#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/InterfaceName.h"
#include "interface/TransformMoveNames.h"

// The values and reasons of taking drives out of an array and of joining a split array with
// its partner (the shrink type, the ACE reason and the invalid drive count are shared with
// the other transformations and come with their headers).
namespace Interface::ConfigMod::Array {
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ENOUGH_SPACE_ON_PHYSICAL_DRIVE)
INTERFACE_FLAG(EXPOSE_JOIN_VOLUME)
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH)
INTERFACE_NAME(ATTR_VALUE_OPERATION_FAILURE_REASON_FEATURE_UNSUPPORTED)
// The status of a join that found its pairs unfit (a failed command reports a failure).
INTERFACE_NAME(ATTR_VALUE_STATUS_FAILED)
} // namespace Interface::ConfigMod::Array

namespace Interface::ConfigMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_MINIMUM_PHYSICAL_DRIVES_REACHED)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0)
} // namespace Interface::ConfigMod::UnavailableOperationReason
