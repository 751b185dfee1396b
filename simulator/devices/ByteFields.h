#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

// Small helpers for building replies byte by byte.
namespace Simulator::Bytes {

inline void putBig16(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

inline void putBig32(std::uint8_t* at, std::uint32_t value)
{
    putBig16(at, value >> 16);
    putBig16(at + 2, value);
}

inline void putBig64(std::uint8_t* at, std::uint64_t value)
{
    putBig32(at, static_cast<std::uint32_t>(value >> 32));
    putBig32(at + 4, static_cast<std::uint32_t>(value));
}

inline std::uint32_t big16(const std::uint8_t* at) { return static_cast<std::uint32_t>(at[0] << 8 | at[1]); }
inline std::uint32_t big32(const std::uint8_t* at) { return big16(at) << 16 | big16(at + 2); }
inline std::uint64_t big64(const std::uint8_t* at) { return static_cast<std::uint64_t>(big32(at)) << 32 | big32(at + 4); }

// Text into a fixed field, cut to its width and padded with `pad`.
template <std::size_t N>
void putText(char (&field)[N], const std::string& text, char pad = ' ')
{
    std::fill(field, field + N, pad);
    std::memcpy(field, text.data(), std::min(N, text.size()));
}

inline void putText(std::uint8_t* field, std::size_t width, const std::string& text, char pad = ' ')
{
    std::fill(field, field + width, static_cast<std::uint8_t>(pad));
    std::memcpy(field, text.data(), std::min(width, text.size()));
}

// Bit n of a drive map: bit (n mod 8) of byte (n div 8).
inline void setMapBit(std::uint8_t* map, unsigned bit) { map[bit / 8] |= static_cast<std::uint8_t>(1U << (bit % 8)); }
inline bool mapBit(const std::uint8_t* map, unsigned bit) { return (map[bit / 8] >> (bit % 8) & 1) != 0; }

// Copies a reply into the caller's data area (none when it has no room); answers the bytes
// copied.
template <class Reply>
std::uint32_t deliver(const Reply& reply, std::uint8_t* data, std::uint32_t length)
{
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(sizeof(Reply), length));
    if (count != 0)
        std::memcpy(data, &reply, count);
    return count;
}

inline std::uint32_t deliver(const std::string& reply, std::uint8_t* data, std::uint32_t length)
{
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(reply.size(), length));
    if (count != 0)
        std::memcpy(data, reply.data(), count);
    return count;
}

} // namespace Simulator::Bytes
