#pragma once

#include "interface/InterfaceName.h"

// Attribute names and operations of the presentation (display-name) reads.

namespace Interface::PresentationMod::Array {
INTERFACE_NAME(OPERATION_READ_ARRAY_PRESENTATION)
INTERFACE_NAME(ATTR_NAME_ARRAY_LABEL)
} // namespace Interface::PresentationMod::Array

namespace Interface::PresentationMod::ArrayController {
INTERFACE_NAME(ATTR_NAME_MARKETING_NAME)
INTERFACE_NAME(OPERATION_READ_ARRAY_CONTROLLER_PRESENTATION)
}

namespace Interface::PresentationMod::FailedArrayController {
INTERFACE_NAME(OPERATION_READ_FAILED_ARRAY_CONTROLLER_PRESENTATION)
INTERFACE_NAME(ATTR_NAME_MARKETING_NAME)
} // namespace Interface::PresentationMod::FailedArrayController

namespace Interface::PresentationMod::HostBusAdapter {
INTERFACE_NAME(OPERATION_READ_HOST_BUS_ADAPTER_PRESENTATION)
INTERFACE_NAME(ATTR_NAME_MARKETING_NAME)
} // namespace Interface::PresentationMod::HostBusAdapter

namespace Interface::PresentationMod::PhysicalDrive {
INTERFACE_NAME(OPERATION_READ_PHYSICAL_DRIVE_PRESENTATION)
INTERFACE_NAME(ATTR_NAME_MARKETING_BLOCKS)
INTERFACE_NAME(ATTR_NAME_LOCATION_HINT)
INTERFACE_NAME(ATTR_VALUE_LOCATION_HINT_NONE)
INTERFACE_NAME(ATTR_VALUE_LOCATION_HINT_CLOSEST_TO_MEMORY)
INTERFACE_NAME(ATTR_VALUE_LOCATION_HINT_FARTHEST_FROM_MEMORY)
} // namespace Interface::PresentationMod::PhysicalDrive

namespace Interface::PresentationMod::SEP {
INTERFACE_NAME(OPERATION_READ_SEP_PRESENTATION)
INTERFACE_NAME(ATTR_NAME_MARKETING_NAME)
} // namespace Interface::PresentationMod::SEP

namespace Interface::PresentationMod::StorageEnclosure {
INTERFACE_NAME(OPERATION_READ_STORAGE_ENCLOSURE_PRESENTATION)
INTERFACE_NAME(ATTR_NAME_MARKETING_NAME)
} // namespace Interface::PresentationMod::StorageEnclosure

namespace Interface::PresentationMod::StorageSystem {
INTERFACE_NAME(OPERATION_READ_STORAGE_SYSTEM_PRESENTATION)
INTERFACE_NAME(ATTR_NAME_MARKETING_NAME)
} // namespace Interface::PresentationMod::StorageSystem
