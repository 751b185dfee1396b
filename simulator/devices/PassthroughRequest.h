#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/kernel/VorkDriverInterface.h"
#include "simulator/devices/ScsiTarget.h"

// How an emulated array controller takes the request block of a passthrough, as the driver
// hands it over: its type (a command, or a message to the controller itself), its queue
// attribute, its time-out and the byte behind a short CDB that marks a legacy command.
namespace Simulator::Passthrough {

inline constexpr std::uint8_t SIMPLE_QUEUE = 4;
// The queue attributes a controller knows: untagged, simple, head of queue, ordered.
inline constexpr std::uint8_t QUEUE_ATTRIBUTES[] = {0, SIMPLE_QUEUE, 5, 6};
// The message that asks the controller to scan for changed devices.
inline constexpr std::uint8_t SCAN_MESSAGE = 0x02;
// CDB byte 12 of a legacy command (a CDB of 12 bytes or fewer) holds this marker.
inline constexpr std::size_t LEGACY_MARKER_BYTE = 12;
inline constexpr std::uint8_t LEGACY_MARKER = 0x80;

inline constexpr std::uint8_t attributeOf(std::uint8_t typeAttributeDirection) { return typeAttributeDirection >> 3 & 0x07; }

// The controller's answer to a request block it does not take: a type other than a command
// or a message, an unknown queue attribute, or a message other than the scan (or one that
// moves data). Nothing for a request block it takes; a scan message answers completed.
std::optional<CommandOutcome> refusedOrAnswered(const Kernel::Vork::RequestBlock& request, std::uint32_t length);

// Whether the CDB carries the legacy marker behind it.
bool marksLegacy(const Kernel::Vork::RequestBlock& request);

} // namespace Simulator::Passthrough
