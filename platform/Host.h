#pragma once

#include "platform/HostIo.h"

namespace Platform {

// The host seam in force for the whole process. On first use it is chosen once, for the
// whole process: the simulated host over the machine file that the environment variable
// REVEVAD_SIMULATION names (the one the loading program runs, else one made through
// startSimulatedHost), else the real host. A test may install another.
HostIo& host();

// Installs `io` as the host seam (a null pointer restores the chosen host) and returns
// the one it replaces, so a test can put it back.
HostIo* setHost(HostIo* io);

} // namespace Platform
