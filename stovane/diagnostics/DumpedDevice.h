#pragma once

#include "common/CompoundAttributeValue.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// The controller-level device (storage system, array controller or host bus adapter) that the
// device whose command interface this is belongs to; empty when the interface is not a device
// of the tree, or the device has none above it.
Common::shared_ptr<Core::Device> owningControllerOf(TOLKDevice& device);

// The drive-number texts of the logical drives below the controller, each once, in the order
// found; empty for an empty controller.
CompoundAttributeValue logicalDriveNumbersBelow(const Common::shared_ptr<Core::Device>& controller);

} // namespace Operations
