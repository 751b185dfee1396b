#pragma once

#include <string>

#include "simulator/machine/SystemVariableAccess.h"

namespace Simulator {

// The stand-in of the health-driver interface library that the simulated dlopen hands out:
// its entry points reach the system environment variables of the machine through the
// variable access installed here (by the simulated host of this module).
class HealthLibraryStandIn {
public:
    // The handle of the loaded stand-in.
    static void* handle();
    // Its entry point of that name for an interface of that major version, or null.
    static void* entry(const std::string& name, int majorVersion);
    // The variables the entry points reach and the node a channel must name; a null
    // pointer disconnects them (every open then fails).
    static void connect(const VariableAccess* variables);
};

} // namespace Simulator
