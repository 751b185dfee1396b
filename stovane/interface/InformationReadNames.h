#pragma once

#include "interface/InterfaceName.h"

namespace Interface::StorageMod::ArrayController {
// Private, on a controller or storage system: the information reads whose replies could not
// be taken, each with the reason (operations/framework/UnreadInformation.h).
INTERFACE_NAME(ATTR_NAME_INFORMATION_UNREAD)
} // namespace Interface::StorageMod::ArrayController
