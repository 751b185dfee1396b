#pragma once

#include "interface/InterfaceName.h"

namespace Interface::StorageMod::ArrayController {
// Private, on a controller or storage system: the information reads whose replies could not
// be taken, each with the reason (operations/framework/UnreadInformation.h).
INTERFACE_NAME(ATTR_NAME_INFORMATION_UNREAD)
// Private, on a controller or storage system: the reads of the devices behind it (its enclosures,
// expanders and enclosure processors) whose replies could not be taken, each with the reason.
INTERFACE_NAME(ATTR_NAME_DEVICES_UNREAD)
// Private, on any device: its own reads that come with its discovery and gave nothing, each with
// the reason; the start of its information reads leaves them alone.
INTERFACE_NAME(ATTR_NAME_DISCOVERY_READS_UNREAD)
} // namespace Interface::StorageMod::ArrayController
