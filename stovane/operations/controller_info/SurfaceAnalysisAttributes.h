#pragma once

#include "commands/TolkTransfer.h"
#include "core/Device.h"

namespace Operations {

// Publishes on the receiving device (an array controller, or a storage system under the
// controller's names) the surface analysis of a Sense Surface Status reply: priority and
// weekly schedule when scheduled analysis is in force, delay and aggressive mode otherwise or
// besides. A settings block that would lie outside the reply counts as none.
void publishSurfaceAnalysisAttributes(Core::Device& device, const CommandBuffer& identify, const CommandBuffer& surface);

// The array controller at or below the device (the device itself first), or empty.
Common::shared_ptr<Core::Device> firstArrayControllerAtOrBelow(Core::Device& device);

} // namespace Operations
