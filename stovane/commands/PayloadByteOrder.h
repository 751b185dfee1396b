#pragma once

#include <cstdint>

// Controller payloads are little-endian. The three swaps always reverse the bytes; the three
// conversions put a field into host order and back, reversing only on a big-endian host
// (each is its own inverse). The host order is looked at on every call.
inline bool isLittleEndianHost()
{
    const std::uint32_t one = 1;
    return *reinterpret_cast<const std::uint8_t*>(&one) == 1;
}

inline std::uint16_t byteSwap16(std::uint16_t value)
{
    return static_cast<std::uint16_t>((value >> 8) | (value << 8));
}

inline std::uint32_t byteSwap32(std::uint32_t value)
{
    return (value >> 24) | ((value >> 8) & 0xFF00U) | ((value << 8) & 0xFF0000U) | (value << 24);
}

inline std::uint64_t byteSwap64(std::uint64_t value)
{
    const std::uint64_t high = byteSwap32(static_cast<std::uint32_t>(value));
    return (high << 32) | byteSwap32(static_cast<std::uint32_t>(value >> 32));
}

inline std::uint16_t hostToLittleEndian16(std::uint16_t value)
{
    return isLittleEndianHost() ? value : byteSwap16(value);
}

inline std::uint32_t hostToLittleEndian32(std::uint32_t value)
{
    return isLittleEndianHost() ? value : byteSwap32(value);
}

inline std::uint64_t hostToLittleEndian64(std::uint64_t value)
{
    return isLittleEndianHost() ? value : byteSwap64(value);
}
