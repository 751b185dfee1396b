#pragma once

#include <cstdint>

#include "commands/TolkTransfer.h"
#include "common/String.h"
#include "core/Device.h"

namespace Operations {

// Publishes on the receiving device (an array controller, or a storage system under the
// controller's names) the settings of a Sense Controller Parameters reply and the feature
// flags of the identify reply that go with them. The product id is the storage system's
// inquiry product id, empty for a controller.
void publishControllerParameterAttributes(Core::Device& device, const CommandBuffer& identify,
                                          const CommandBuffer& parameters, const Common::string& productId);

// Publishes the monitoring-and-performance delay of a Sense MNP Status reply.
void publishMNPDelay(Core::Device& device, const CommandBuffer& identify, const CommandBuffer& mnpStatus);

// Each byte as two upper-case hexadecimal digits, the separator between two bytes; a count
// below 1 gives the empty text.
Common::string formatHexBytes(const std::uint8_t* bytes, int count, const Common::string& separator);

} // namespace Operations
