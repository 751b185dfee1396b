#pragma once

#include <nlohmann/json.hpp>

#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// Adds the machine's lists of host adapters, CSMI adapters and Fibre Channel libraries to the
// root object of its file, as readAdapters reads them back; empty lists are left out.
void writeAdapters(const Machine& machine, nlohmann::ordered_json& root);

} // namespace Simulator
