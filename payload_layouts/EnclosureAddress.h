#pragma once

#include <cstdint>

namespace Interface::EnclosureAddress {

// The highest enclosure index of indexed addressing, and the boxes on each bus otherwise.
inline constexpr unsigned MAX_ENCLOSURE_INDEX = 254;
inline constexpr unsigned BOXES_PER_BUS = 2;

// The 16-bit address word of Sense Bus Parameters: box x 256 + bus. A controller that numbers
// its enclosures (indexed addressing) takes the enclosure index in the bus byte and 0 in the
// box byte; the enclosure processors of a storage system are read at the same address as their
// enclosure. The discoveries and the emulated controller both go through these.
constexpr std::uint32_t word(std::uint8_t bus, std::uint8_t box)
{
    return static_cast<std::uint32_t>(box) << 8 | bus;
}

constexpr std::uint32_t indexedWord(std::uint8_t index)
{
    return word(index, 0);
}

constexpr std::uint8_t busOf(std::uint32_t word)
{
    return static_cast<std::uint8_t>(word & 0xFF);
}

constexpr std::uint8_t boxOf(std::uint32_t word)
{
    return static_cast<std::uint8_t>(word >> 8 & 0xFF);
}

}  // namespace Interface::EnclosureAddress
