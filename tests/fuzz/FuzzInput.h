#pragma once

#include <algorithm>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>

namespace Fuzz {

// The fuzzer's bytes read from the front as a script of fields. A field that runs past the end
// takes what is left and zeros after it, so every input is a complete script.
class FuzzInput {
public:
    FuzzInput(const std::uint8_t* data, std::size_t size)
        : m_data(data), m_size(size)
    {
    }

    bool empty() const { return m_position >= m_size; }
    std::size_t remaining() const { return m_size - m_position; }

    // A little-endian number.
    template <std::integral T>
    T take()
    {
        std::uint64_t value = 0;
        for (std::size_t byte = 0; byte < sizeof(T); ++byte) {
            value |= static_cast<std::uint64_t>(takeByte()) << (8 * byte);
        }
        return static_cast<T>(value);
    }

    bool takeFlag() { return (takeByte() & 1) != 0; }

    // At most `count` bytes, fewer at the end of the input.
    std::string takeBytes(std::size_t count)
    {
        const std::size_t taken = std::min(count, remaining());
        std::string bytes(reinterpret_cast<const char*>(m_data + m_position), taken);
        m_position += taken;
        return bytes;
    }

    // A text of a length given by its first byte.
    std::string takeShortText() { return takeBytes(takeByte()); }

    std::string takeRest() { return takeBytes(remaining()); }

private:
    std::uint8_t takeByte() { return empty() ? 0 : m_data[m_position++]; }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// Ends the run as a crash when a promise of the code under test is broken.
inline void require(bool promise)
{
    if (!promise) {
        __builtin_trap();
    }
}

} // namespace Fuzz
