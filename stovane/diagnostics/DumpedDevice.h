#pragma once

#include "common/CompoundAttributeValue.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "transport/TOLKDevice.h"

#include <cstdint>

namespace Diagnostics {

// The controller-level device (storage system, array controller or host bus adapter) that the
// device whose command interface this is belongs to; empty when the interface is not a device
// of the tree, or the device has none above it.
Common::shared_ptr<Core::Device> owningControllerOf(TOLKDevice& device);

// The drive-number texts of the logical drives below the controller, and the device-number
// texts of its physical drives, each once, in the order found; empty for an empty controller.
Common::CompoundAttributeValue logicalDriveNumbersBelow(const Common::shared_ptr<Core::Device>& controller);
Common::CompoundAttributeValue physicalDriveNumbersBelow(const Common::shared_ptr<Core::Device>& controller);

// Whether the set holds the number's decimal text (without sign or leading zeros).
bool holdsNumber(const Common::CompoundAttributeValue& numbers, std::uint32_t number);

} // namespace Diagnostics
