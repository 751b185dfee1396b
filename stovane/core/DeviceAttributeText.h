#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"

namespace Core {

class Device;

// The text of the device's attribute, read under the device's lock; the empty text for a
// missing device or an absent attribute.
Common::string DeviceAttributeText(const Common::shared_ptr<Device>& device, const Common::string& name);

// The text of the device's ATTR_NAME_TYPE, read the same way.
Common::string DeviceTypeText(const Common::shared_ptr<Device>& device);

}  // namespace Core
