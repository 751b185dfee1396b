#pragma once

#include "simulator/machine/FileTree.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// The folder the storage tools are installed in. The simulator always owns it, so that a
// file of the real host never shows through; it holds the hypervisor edition's program file
// when the machine says that edition is installed.
inline constexpr const char* PROGRAM_FOLDER = "/opt/qv/stovane/bin";
inline constexpr const char* HYPERVISOR_EDITION_PROGRAM = "/opt/qv/stovane/bin/stovane_esx";

void addProgramFiles(FileTree& tree, const Machine& machine);

} // namespace Simulator
