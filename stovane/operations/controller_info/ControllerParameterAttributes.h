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

// Publishes the features of the identify reply by which the drives' own identify replies carry
// more: the wear of solid-state drives and the drive and carrier authentication. They rest on
// the identify reply alone, not on the controller parameters read with the other features.
void publishDriveReportFeatures(Core::Device& device, const CommandBuffer& identify);

// Publishes the monitoring-and-performance delay of a Sense MNP Status reply.
void publishMNPDelay(Core::Device& device, const CommandBuffer& identify, const CommandBuffer& mnpStatus);

// Each byte as two upper-case hexadecimal digits, the separator between two bytes; a count
// below 1 gives the empty text.
Common::string formatHexBytes(const std::uint8_t* bytes, int count, const Common::string& separator);

} // namespace Operations
