#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace Operations {

// The serial output buffer of a storage system's controller: a 1024-byte header (seven
// 32-bit words in host order, then unused bytes) and the ring of text the firmware wrote,
// which ends at the buffer's total length.
struct SerialOutputHeader {
    static constexpr std::uint32_t RING_START = 1024;
    // The total length fills a 24-bit allocation length.
    static constexpr std::uint32_t LENGTH_LIMIT = 0x1000000;

    std::uint32_t version = 0;
    std::uint32_t signature = 0;
    std::uint32_t length = 0;
    std::uint32_t wrapped = 0;
    std::uint32_t splitOffset = 0;
    std::uint32_t lockupValid = 0;
    std::uint32_t lockupCode = 0;
};

// The header of a buffer of that many bytes; none when the header does not keep the ring's
// rules: a total length of at least the header and below the limit, not beyond the buffer,
// and a split offset inside the ring.
std::optional<SerialOutputHeader> readSerialOutputHeader(const std::uint8_t* buffer, std::uint32_t size);

// The ring's text in the order it was written: after a wrap, the lines after the first newline
// at or after the split offset (the partly overwritten line is dropped), then the newest text
// up to the split offset. NUL bytes stay in the text.
std::string reassembleSerialOutput(const std::uint8_t* buffer, const SerialOutputHeader& header);

} // namespace Operations
