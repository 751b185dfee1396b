#pragma once

#include <cstdint>

#include "common/Any.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeSource.h"
#include "core/AttributeValue.h"
#include "core/Device.h"

namespace Operations {

using DeviceList = Common::list<Common::shared_ptr<Core::Device>>;

// Publishes the pair unless its value's text is empty (an earlier value then stays).
void publishValue(Core::AttributeSubscriber& device, const char* name, const Core::AttributeValue& value);
void publishText(Core::AttributeSubscriber& device, const char* name, const Common::string& text);
// The number in unsigned decimal.
void publishDecimal(Core::AttributeSubscriber& device, const char* name, std::uint64_t value);
// Stores the pair, also when its text is empty.
void storeText(Core::AttributeSubscriber& device, const char* name, const Common::string& text);
void publishPrivate(Core::Device& device, const char* name, const Common::Any& value);

// Whether the device's type attribute is the given type value.
bool hasType(const Core::Device& device, const char* type);
// The first device of the type from the start device (itself first) up through its parents
// or down through its subtree; empty when none.
Common::shared_ptr<Core::Device> findFirstOfType(const Common::shared_ptr<Core::Device>& start, const char* type,
                                                 int direction);
// Every device of the type below the start device (itself first), in walk order.
DeviceList findAllOfType(const Common::shared_ptr<Core::Device>& start, const char* type);
// The root of the start device's tree; empty when it has none.
Common::shared_ptr<Core::Device> findTreeRoot(const Common::shared_ptr<Core::Device>& start);

// Hands a new device to its parent, which keeps it or merges it into the same device.
bool handChild(Core::Device& parent, Core::Device* child);
// The same; the device the parent holds now: the new one, or the one it was merged into.
Common::shared_ptr<Core::Device> placeChild(Core::Device& parent, const Common::shared_ptr<Core::Device>& child);
// The same, and a device it was merged into drops the attributes the new device no longer
// publishes, so that a kept device shows exactly what was discovered this time.
void handChildReplacingAttributes(Core::Device& parent, Core::Device* child);

// The device's text read as an unsigned decimal number (0 when absent or not a number).
std::uint32_t decimalAttribute(const Core::Device& device, const char* name);

}  // namespace Operations
