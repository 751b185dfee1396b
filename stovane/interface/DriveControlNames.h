#pragma once

#include "interface/InterfaceName.h"

// The raw command operations, which send a command an application built itself, and the
// reasons of the drive-control writes that no other module gives.
namespace Interface::StorageMod::Device {
INTERFACE_NAME(OPERATION_READ_TOLK_COMMAND)
INTERFACE_NAME(OPERATION_WRITE_TOLK_COMMAND)
INTERFACE_NAME(OPERATION_READ_SCSI_COMMAND)
INTERFACE_NAME(OPERATION_WRITE_SCSI_COMMAND)
// The argument that holds the caller's command, typed as a pointer to the command base class.
INTERFACE_NAME(ATTR_NAME_TOLK_COMMAND)
INTERFACE_NAME(ATTR_NAME_SCSI_COMMAND)
} // namespace Interface::StorageMod::Device

namespace Interface::StorageMod::UnavailableOperationReason {
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_TOLK_DEVICE)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SCSI_DEVICE)
} // namespace Interface::StorageMod::UnavailableOperationReason

namespace Interface::ConfigMod::UnavailableOperationReason {
// A logical drive the controller has neither disabled after a failed transformation nor holds
// waiting for a media exchange.
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_DISABLED)
} // namespace Interface::ConfigMod::UnavailableOperationReason
