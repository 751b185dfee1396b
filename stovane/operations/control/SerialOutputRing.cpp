#include "operations/control/SerialOutputRing.h"

#include <algorithm>
#include <cstring>

namespace Operations {

namespace {

constexpr std::uint32_t LENGTH_OFFSET = 8;
constexpr std::uint8_t NEWLINE = 0x0A;

std::uint32_t word(const std::uint8_t* buffer, std::uint32_t index)
{
    std::uint32_t value;
    std::memcpy(&value, buffer + index * sizeof value, sizeof value);
    return value;
}

} // namespace

std::optional<SerialOutputHeader> readSerialOutputHeader(const std::uint8_t* buffer, std::uint32_t size)
{
    if (buffer == nullptr || size < LENGTH_OFFSET + sizeof(std::uint32_t))
        return std::nullopt;
    SerialOutputHeader header;
    header.length = word(buffer, 2);
    if (header.length < SerialOutputHeader::RING_START || header.length >= SerialOutputHeader::LENGTH_LIMIT ||
        header.length > size)
        return std::nullopt;
    header.version = word(buffer, 0);
    header.signature = word(buffer, 1);
    header.wrapped = word(buffer, 3);
    header.splitOffset = word(buffer, 4);
    header.lockupValid = word(buffer, 5);
    header.lockupCode = word(buffer, 6);
    if (header.splitOffset > header.length - SerialOutputHeader::RING_START)
        return std::nullopt;
    return header;
}

std::string reassembleSerialOutput(const std::uint8_t* buffer, const SerialOutputHeader& header)
{
    const std::uint8_t* ring = buffer + SerialOutputHeader::RING_START;
    const std::uint8_t* split = ring + header.splitOffset;
    const std::uint8_t* end = buffer + header.length;
    std::string text;
    if (header.wrapped != 0) {
        const std::uint8_t* newline = std::find(split, end, NEWLINE);
        if (newline != end)
            text.assign(newline + 1, end);
    }
    text.append(ring, split);
    return text;
}

} // namespace Operations
