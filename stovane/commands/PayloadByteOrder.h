#pragma once

#include <cstdint>

// Controller payloads are little-endian; these put a field into host order and back (each
// conversion is its own inverse). The host order is looked at when the program runs.
inline bool isLittleEndianHost()
{
    const std::uint32_t one = 1;
    return *reinterpret_cast<const std::uint8_t*>(&one) == 1;
}

inline std::uint16_t reverseBytes16(std::uint16_t value) { return __builtin_bswap16(value); }
inline std::uint32_t reverseBytes32(std::uint32_t value) { return __builtin_bswap32(value); }
inline std::uint64_t reverseBytes64(std::uint64_t value) { return __builtin_bswap64(value); }

inline std::uint8_t convertLittleEndian8(std::uint8_t value)
{
    return value;
}

inline std::uint16_t convertLittleEndian16(std::uint16_t value)
{
    return isLittleEndianHost() ? value : reverseBytes16(value);
}

inline std::uint32_t convertLittleEndian32(std::uint32_t value)
{
    return isLittleEndianHost() ? value : reverseBytes32(value);
}

inline std::uint64_t convertLittleEndian64(std::uint64_t value)
{
    return isLittleEndianHost() ? value : reverseBytes64(value);
}
