#pragma once

#include "platform/HostIo.h"

namespace Platform {

// The host seam in force for the whole process: the real host unless another one
// has been installed.
HostIo& host();

// Installs `io` as the host seam (a null pointer restores the real host) and returns
// the one it replaces, so a test can put it back.
HostIo* setHost(HostIo* io);

} // namespace Platform
