#pragma once

#include "interface/InterfaceName.h"

// Marks of a configuration the device tree could not read whole.

namespace Interface::StorageMod::ArrayController {
// Private, on the controller-level device: the records of its arrays and logical drives
// could not all be read, or came back short.
INTERFACE_NAME(ATTR_NAME_CONFIGURATION_UNREAD)
} // namespace Interface::StorageMod::ArrayController

namespace Interface::StorageMod::Array {
// Private: the array's records name logical drives for which no device could be made.
INTERFACE_NAME(ATTR_NAME_LOGICAL_DRIVES_UNREAD)
} // namespace Interface::StorageMod::Array

namespace Interface::StorageMod::ModRoot {
// Private, on the root: how many of the array controllers the information manager lists the
// last discovery could not identify (no host-device record, no controller parameters), as
// decimal text; absent when it identified them all.
INTERFACE_NAME(ATTR_NAME_UNIDENTIFIED_CONTROLLERS)
// Private, on the root: the slots of those of them whose host-device record names one (their
// controller parameters could not be read), as the slot target takes them, separated by
// commas; absent when none does.
INTERFACE_NAME(ATTR_NAME_UNIDENTIFIED_CONTROLLER_SLOTS)
// Private, on the root: how many of the remote controllers behind the host's adapters and
// controllers the last storage-system discovery could not identify (no remote-device record,
// no subsystem information read whole), as decimal text; absent when it identified them all.
INTERFACE_NAME(ATTR_NAME_UNIDENTIFIED_REMOTE_CONTROLLERS)
} // namespace Interface::StorageMod::ModRoot
