#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"

namespace Core {
class Device;
}

// The name under which users know the device's controller, built from the shell's
// display-text table.
Common::string getDeviceDisplayName(const Common::shared_ptr<Core::Device>& device);
