#pragma once

#include "common/SharedPtr.h"
#include "core/Device.h"

namespace Schema {

// Whether the array controller the device belongs to has the SAS features (identify-controller
// byte 145 bit 5): the device itself or its nearest array-controller ancestor; for a device
// above its controllers (a storage system), the first array controller below it. False
// when there is no array controller.
bool hasSASControllerFeatures(const Common::shared_ptr<Core::Device>& device);

}  // namespace Schema
