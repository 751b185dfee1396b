#pragma once

#include "interface/InterfaceName.h"

// The arguments of the boot volume operation (its name is in ConfigModNames.h).
namespace Interface::ConfigMod::ArrayController {
// The slot the volume goes into.
INTERFACE_PAIR(BOOT_VOLUME_PRECEDENCE, PRIMARY, SECONDARY)
// The volume identifier that leaves a slot without a boot volume.
inline constexpr const char NO_BOOT_VOLUME_IDENTIFIER[] = "00000000000000000000000000000000";
} // namespace Interface::ConfigMod::ArrayController
