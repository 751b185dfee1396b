/*
 * Reads parts of a controller reply after testing the whole range, so a short reply gives 0 or an
 * empty vector and not a partial value.
 */
#include "diagnostics/controller/ControllerReplyBytes.h"

namespace Diagnostics {

std::uint32_t replyField(std::span<const std::uint8_t> reply, std::uint32_t offset, std::uint32_t width)
{
    // The sum is made in 64 bits so that a large offset cannot wrap round and pass.
    if (static_cast<std::uint64_t>(offset) + width > reply.size()) {
        return 0;
    }
    std::uint32_t value = 0;
    for (std::uint32_t byte = 0; byte < width; ++byte) {
        value |= static_cast<std::uint32_t>(reply[offset + byte]) << (8 * byte);
    }
    return value;
}

std::vector<std::uint8_t> replyBytesInside(std::span<const std::uint8_t> reply, std::uint32_t offset,
                                           std::uint32_t length)
{
    if (static_cast<std::uint64_t>(offset) + length > reply.size()) {
        return {};
    }
    return std::vector<std::uint8_t>(reply.begin() + offset, reply.begin() + offset + length);
}

} // namespace Diagnostics
