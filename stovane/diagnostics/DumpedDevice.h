#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// The controller-level device (storage system, array controller or host bus adapter) that the
// device whose command interface this is belongs to; empty when the interface is not a device
// of the tree, or the device has none above it.
Common::shared_ptr<Core::Device> owningControllerOf(TOLKDevice& device);

} // namespace Operations
