#pragma once

#include <string>

#include "platform/HostIo.h"

namespace Platform {

// The entry by which the simulated platform makes and starts the simulated host over
// `machineFile`, on top of `realHost`; null with the reason in `message` when the machine file
// cannot be run. The simulated platform's library defines it, so a program linked with that
// library offers a simulated host; in one linked without it (the information-manager library,
// which uses the host of the program that loads it) the entry's address is null.
HostIo* startSimulatedHost(const char* machineFile, HostIo& realHost, std::string& message) __attribute__((weak));

} // namespace Platform
