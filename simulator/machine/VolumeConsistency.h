#pragma once

#include <string>

#include "simulator/machine/JsonFields.h"
#include "simulator/machine/MachineDescription.h"

namespace Simulator {

// Reports the first cache logical drive of the controller that cannot be: on a controller
// without solid-state caching, on drives that are not solid-state, caching itself, a logical
// drive that is not there, another cache, or a logical drive another cache already caches.
void checkCaching(const ControllerDescription& controller, const std::string& path, ReadProblem& problem);

} // namespace Simulator
