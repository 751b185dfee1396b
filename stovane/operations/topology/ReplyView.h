#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "common/String.h"

namespace Operations {

// A read-only view of a reply buffer, read little-endian at byte offsets. Nothing is read
// past the bytes the view holds: a field that does not fit reads as zero, a text as the part
// that fits.
class ReplyView {
public:
    ReplyView(const std::uint8_t* bytes, std::size_t size) : m_bytes(bytes), m_size(bytes != nullptr ? size : 0) {}
    explicit ReplyView(const std::vector<std::uint8_t>& bytes) : ReplyView(bytes.data(), bytes.size()) {}

    std::size_t size() const { return m_size; }
    std::uint8_t byte(std::size_t offset) const;
    std::uint16_t word(std::size_t offset) const;
    std::uint32_t dword(std::size_t offset) const;
    std::uint64_t qword(std::size_t offset) const;
    std::uint16_t bigEndianWord(std::size_t offset) const;
    std::uint32_t bigEndianDword(std::size_t offset) const;
    bool bit(std::size_t offset, unsigned bitNumber) const { return ((byte(offset) >> bitNumber) & 1U) != 0; }
    // The field's characters up to its first NUL, never more than its width.
    Common::string text(std::size_t offset, std::size_t width) const;
    // The field's characters as they stand, NULs included.
    Common::string rawText(std::size_t offset, std::size_t width) const;
    // The field's bytes, zero where the view ends.
    std::vector<std::uint8_t> bytes(std::size_t offset, std::size_t width) const;
    // The part of the field that the view holds.
    std::size_t available(std::size_t offset, std::size_t width) const;

private:
    std::uint64_t littleEndian(std::size_t offset, std::size_t width) const;

    const std::uint8_t* m_bytes;
    std::size_t m_size;
};

}  // namespace Operations
