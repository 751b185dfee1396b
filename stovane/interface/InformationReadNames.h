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

namespace Interface::StorageMod::LogicalDrive {
// Private, on a logical drive: whether the driver named its disk by the drive's place rather than
// by a search for its identifier (operations/framework/LogicalDriveDiskSearch.h).
INTERFACE_NAME(ATTR_NAME_DISK_NAMED_BY_PLACE)
} // namespace Interface::StorageMod::LogicalDrive

namespace Interface::MAVEMod::OperationReturn {
// On a result: the information reads whose replies could not be taken and which the refused
// change rests on, each with the reason (operations/framework/UnreadInformation.h).
INTERFACE_NAME(ATTR_NAME_READS_UNREAD)
} // namespace Interface::MAVEMod::OperationReturn
