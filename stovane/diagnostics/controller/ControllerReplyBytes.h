#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace Diagnostics {

// Little-endian fields of a controller reply as delivered; a field that lies past the
// delivered bytes reads as 0.
std::uint32_t replyField(std::span<const std::uint8_t> reply, std::uint32_t offset, std::uint32_t width);

// The `length` bytes at `offset` when they lie wholly inside the reply; none (empty) otherwise.
std::vector<std::uint8_t> replyBytesInside(std::span<const std::uint8_t> reply, std::uint32_t offset,
                                           std::uint32_t length);

} // namespace Diagnostics
