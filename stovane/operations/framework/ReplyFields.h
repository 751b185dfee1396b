#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "commands/TolkTransfer.h"
#include "common/String.h"

namespace Operations {

// The fields of one controller or drive reply, read by byte offset in little-endian order
// (the command layer has put the payload in host order). A field that does not lie wholly
// inside the reply reads as zero, a text as empty, so an offset or count taken from a garbled
// reply never reads past its buffer.
class ReplyFields {
public:
    explicit ReplyFields(const CommandBuffer& reply) : ReplyFields(reply.data(), reply.size()) {}
    ReplyFields(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(size) {}

    std::size_t size() const { return m_size; }
    // The width bytes at the offset lie inside the reply.
    bool holds(std::uint64_t offset, std::uint64_t width) const;

    std::uint8_t byte(std::uint64_t offset) const { return static_cast<std::uint8_t>(unsignedAt(offset, 1)); }
    std::uint16_t word(std::uint64_t offset) const { return static_cast<std::uint16_t>(unsignedAt(offset, 2)); }
    std::uint32_t dword(std::uint64_t offset) const { return static_cast<std::uint32_t>(unsignedAt(offset, 4)); }
    std::uint64_t qword(std::uint64_t offset) const { return unsignedAt(offset, 8); }
    // Any bit of the mask is set in the byte at the offset.
    bool bit(std::uint64_t offset, std::uint8_t mask) const { return (byte(offset) & mask) != 0; }
    // Bit n of a member that starts at the offset: bit n mod 8 of its byte n / 8.
    bool memberBit(std::uint64_t offset, unsigned n) const { return bit(offset + n / 8, static_cast<std::uint8_t>(1U << (n % 8))); }
    // The characters of a text field up to its first NUL, at most width.
    Common::string text(std::uint64_t offset, std::uint64_t width) const;
    // The width bytes are all zero (or lie outside the reply).
    bool isZero(std::uint64_t offset, std::uint64_t width) const;
    // The first byte of a field that lies wholly inside the reply; null otherwise.
    const std::uint8_t* at(std::uint64_t offset, std::uint64_t width) const;
    // An unsigned field of 1 to 8 bytes.
    std::uint64_t unsignedAt(std::uint64_t offset, unsigned width) const;

private:

    const std::uint8_t* m_bytes;
    std::size_t m_size;
};

// The reply as a payload record: its bytes copied in, zeros where the reply is shorter.
template <class Record>
Record recordOf(const CommandBuffer& reply)
{
    Record record{};
    std::memcpy(&record, reply.data(), std::min(reply.size(), sizeof record));
    return record;
}

} // namespace Operations
