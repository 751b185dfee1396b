// Compiled into each program that offers the simulated host: its reference to the simulated
// platform's entry links that platform in, whether it is an archive or a shared object that the
// linker would otherwise leave out as unused, so the platform's host choice finds it.
#include "platform/HostIo.h"

extern "C" Platform::HostIo* revevadSimulatedHost(const char* machineFile);

namespace {

[[gnu::used]] Platform::HostIo* (*const simulatedHostEntry)(const char*) = &revevadSimulatedHost;

} // namespace
