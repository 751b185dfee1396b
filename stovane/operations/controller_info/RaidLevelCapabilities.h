#pragma once

#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"

namespace Operations {

// The RAID levels a new logical drive may have on the array controller of the device (the
// first below its controller-level device), each with the stripe sizes it takes and its
// default stripe size. Asks the controller for its limits; a root without children when there
// is no such controller or it does not answer.
Common::shared_ptr<Core::Capability> buildRaidLevelCapabilities(const Common::shared_ptr<Core::Device>& device);

// The first array controller at or below the device's controller-level device, or empty.
Common::shared_ptr<Core::Device> findArrayControllerOf(const Common::shared_ptr<Core::Device>& device);

} // namespace Operations
