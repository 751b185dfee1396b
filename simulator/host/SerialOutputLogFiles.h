#pragma once

#include "simulator/machine/FileTree.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The management agent's spool folder of serial-output logs. The simulator always owns it, so
// that the real host's files never show through.
inline constexpr const char* SERIAL_OUTPUT_FOLDER = "/var/spool/tarsel/qvsmon/registry/serial_output";

// The folder and, for each controller that has them, its "slot.N" and "slot.N.old" files.
void addSerialOutputLogFiles(FileTree& tree, const Machine& machine);

} // namespace Simulator
