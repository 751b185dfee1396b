#pragma once

#include <string>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// A Sense Bus Parameters reply with the enclosure's module block appended, when the enclosure
// has modules: 16 bytes of counts (fans, then power supplies), one status byte per fan, one per
// power supply, located by wOffsetToElementTypeModules and counted in dwTotalStructureLength.
// An enclosure without modules leaves the reply as it was (offset 0).
std::string withEnclosureModules(std::string reply, const EnclosureDescription& enclosure);

} // namespace Simulator
