#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

// Number fields written into a reply or request buffer at byte offsets; an offset past the
// buffer's end throws, so a test's layout mistake shows instead of writing elsewhere.
namespace TestSupport {

// Least significant byte first, as the controllers' own records hold their numbers.
inline void putLittle(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

inline void putWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint16_t value)
{
    putLittle(bytes, offset, value, 2);
}

inline void putDWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint32_t value)
{
    putLittle(bytes, offset, value, 4);
}

inline void putQWord(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint64_t value)
{
    putLittle(bytes, offset, value, 8);
}

// Most significant byte first, as SCSI data holds its numbers.
inline void putBig(std::vector<std::uint8_t>& bytes, std::size_t offset, std::uint64_t value, std::size_t width)
{
    for (std::size_t i = 0; i < width; ++i)
        bytes.at(offset + i) = static_cast<std::uint8_t>(value >> (8 * (width - 1 - i)));
}

// A text field of a record: the text, cut to the field, and NULs after it.
template <std::size_t N>
void putText(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    std::memcpy(field, text, std::min(N, std::strlen(text)));
}

} // namespace TestSupport
