#pragma once

#include "commands/PayloadByteOrder.h"

#include <cstdint>
#include <cstring>

namespace Diagnostics {

// Fields of a dumped reply, read by byte offset. A field that does not lie wholly inside the
// bytes delivered reads as 0, so an offset or count taken from the reply never reads past it.

inline bool replyHolds(std::uint32_t delivered, std::uint64_t offset, std::uint64_t width)
{
    return offset <= delivered && width <= delivered - offset;
}

// A field that the command has put into host order.
template <class Field>
Field hostField(const std::uint8_t* reply, std::uint32_t delivered, std::uint64_t offset)
{
    Field value{};
    if (replyHolds(delivered, offset, sizeof value)) {
        std::memcpy(&value, reply + offset, sizeof value);
    }
    return value;
}

inline std::uint8_t replyByte(const std::uint8_t* reply, std::uint32_t delivered, std::uint64_t offset)
{
    return hostField<std::uint8_t>(reply, delivered, offset);
}

// Whether an Identify Controller reply reports the SAS features (bit 5 of byte 145).
inline bool identifyReportsSasFeatures(const std::uint8_t* reply, std::uint32_t delivered)
{
    constexpr std::uint64_t MORE_CONTROLLER_FLAGS = 145;
    constexpr std::uint8_t SAS_FEATURES = 0x20;
    return (replyByte(reply, delivered, MORE_CONTROLLER_FLAGS) & SAS_FEATURES) != 0;
}

// Fields that the command leaves in the controller's little-endian order.
inline std::uint16_t littleEndianWord(const std::uint8_t* reply, std::uint32_t delivered, std::uint64_t offset)
{
    return hostToLittleEndian16(hostField<std::uint16_t>(reply, delivered, offset));
}

inline std::uint32_t littleEndianDWord(const std::uint8_t* reply, std::uint32_t delivered, std::uint64_t offset)
{
    return hostToLittleEndian32(hostField<std::uint32_t>(reply, delivered, offset));
}

} // namespace Diagnostics
