#pragma once

#include <optional>
#include <string>
#include <vector>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// What one run of a hypervisor storage tool answers: its exit status and standard output.
struct ToolRun {
    int status = 0;
    std::string output;
};

// The run of the hypervisor's storage tools (esxcfg-mpath -b and -m, esxcfg-scsidevs -c) on a
// machine whose system name is the hypervisor's, listing its logical drives in the formats of
// platform/kernel/HypervisorTools.h; an argument a tool does not know exits with status 1.
// Nothing when the arguments name no tool of the machine.
std::optional<ToolRun> hypervisorToolRun(const Machine& machine, const std::vector<std::string>& arguments);

} // namespace Simulator
