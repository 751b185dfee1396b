#pragma once

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/InterfaceName.h"

// The names of the boot settings: the boot controller order, the boot device order and the
// location of a boot volume.
namespace Interface::ConfigMod::UnavailableOperationReason {
// Reported as statuses of the boot controller operation.
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_ADD_FAILED)
INTERFACE_NAME(ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_SET_FAILED)
} // namespace Interface::ConfigMod::UnavailableOperationReason

namespace Interface::ConfigMod::ModRoot {
INTERFACE_NAME(OPERATION_WRITE_SET_BOOT_DEVICE)
// The argument of the boot device order: one of the names the order lists.
INTERFACE_NAME(ATTR_NAME_BOOT_DEVICE_ORDER)
} // namespace Interface::ConfigMod::ModRoot

namespace Interface::ConfigMod::ArrayController {
// Where the boot volume lies: on the controller's own drives or behind it.
INTERFACE_PAIR(VOLUME_LOCATION, LOCAL, REMOTE)
} // namespace Interface::ConfigMod::ArrayController
