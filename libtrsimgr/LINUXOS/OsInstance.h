#pragma once

#include "libtrsimgr/DATA/OsInterface.h"

namespace OperatingSystem {

// Builds the operating-system variants in their order of trial (the appliance on a 2.4
// kernel, a 2.4 kernel, a 2.6 or later kernel, the hypervisor), deleting each that refuses
// the host, and returns the first accepted one (the caller owns it), or null.
OsInterface* chooseOperatingSystem();

// The operating-system node of the library: chosen on the first successful call and then
// held for the life of the process; null, with a critical log line, when no variant fits
// (a later call tries again). Installed as OsInterface's source at library start-up.
OsInterface* OsInstance();

} // namespace OperatingSystem
