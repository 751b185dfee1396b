#include "simulator/host/ProgramFiles.h"

namespace Simulator {

namespace {

constexpr mode_t PROGRAM_MODE = 0755;
// The file only has to be there and readable; no one runs it.
constexpr const char PROGRAM_CONTENT[] = "#!/bin/sh\n";

} // namespace

void addProgramFiles(FileTree& tree, const Machine& machine)
{
    tree.addDirectory(PROGRAM_FOLDER);
    if (machine.system.hypervisorEdition)
        tree.addFile(HYPERVISOR_EDITION_PROGRAM, PROGRAM_CONTENT, PROGRAM_MODE);
}

} // namespace Simulator
