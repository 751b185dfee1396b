#pragma once

#include <vector>

#include "common/SharedPtr.h"
#include "core/Device.h"

// Devices in the order a command handles or shows them.
using DeviceHandleList = std::vector<Common::shared_ptr<Core::Device>>;
