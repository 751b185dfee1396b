#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Little-endian fields and texts of a board reply, each read only within the reply's bytes.
namespace Kelvat {

inline std::uint16_t u16At(const std::uint8_t* bytes, std::size_t size, std::size_t offset)
{
    if (offset + 2 > size)
        return 0;
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t u32At(const std::uint8_t* bytes, std::size_t size, std::size_t offset)
{
    if (offset + 4 > size)
        return 0;
    return static_cast<std::uint32_t>(bytes[offset]) | (static_cast<std::uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<std::uint32_t>(bytes[offset + 2]) << 16) | (static_cast<std::uint32_t>(bytes[offset + 3]) << 24);
}

inline std::uint8_t u8At(const std::uint8_t* bytes, std::size_t size, std::size_t offset)
{
    return offset < size ? bytes[offset] : 0;
}

// The zero-terminated text of the field at `offset` of `width` bytes, cut at the field's end
// and at the end of the reply.
inline std::string textAt(const std::uint8_t* bytes, std::size_t size, std::size_t offset, std::size_t width)
{
    if (offset >= size)
        return {};
    const std::size_t limit = std::min(width, size - offset);
    const auto* start = reinterpret_cast<const char*>(bytes + offset);
    const void* zero = std::memchr(start, '\0', limit);
    return std::string(start, zero != nullptr ? static_cast<const char*>(zero) - start : limit);
}

} // namespace Kelvat
