#pragma once

#include <cstddef>
#include <cstdint>

#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTransfer.h"
#include "operations/framework/ReplyFields.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// The configured logical-drive count of an identify-controller reply: its first byte, or the
// 16-bit extended count when that byte is 0xFF.
inline std::uint16_t configuredLogicalDriveCount(const ReplyFields& identify)
{
    constexpr std::uint8_t USE_EXTENDED_COUNT = 0xFF;
    const std::uint8_t count = identify.byte(offsetof(IDENTIFY_CONTROLLER, bConfiguredLogicalDrives));
    return count == USE_EXTENDED_COUNT ? identify.word(offsetof(IDENTIFY_CONTROLLER, wExtendedLogicalUnitCount)) : count;
}

// The physical drives an identify-controller reply shows present in the controller's own or
// in its external drive map, the map forms chosen by the device's physical-drive limit. An
// extended map counts only as far as it lies inside the reply.
std::uint16_t physicalDriveCount(TOLKDevice& device, const CommandBuffer& identify);

} // namespace Operations
