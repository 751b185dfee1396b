#include "operations/topology/ReplyView.h"

#include <algorithm>
#include <cstring>

namespace Operations {

std::size_t ReplyView::available(std::size_t offset, std::size_t width) const
{
    return offset >= m_size ? 0 : std::min(width, m_size - offset);
}

std::uint64_t ReplyView::littleEndian(std::size_t offset, std::size_t width) const
{
    if (available(offset, width) != width) {
        return 0;
    }
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;) {
        value = value << 8 | m_bytes[offset + i];
    }
    return value;
}

std::uint8_t ReplyView::byte(std::size_t offset) const
{
    return static_cast<std::uint8_t>(littleEndian(offset, 1));
}

std::uint16_t ReplyView::word(std::size_t offset) const
{
    return static_cast<std::uint16_t>(littleEndian(offset, 2));
}

std::uint32_t ReplyView::dword(std::size_t offset) const
{
    return static_cast<std::uint32_t>(littleEndian(offset, 4));
}

std::uint64_t ReplyView::qword(std::size_t offset) const
{
    return littleEndian(offset, 8);
}

std::uint16_t ReplyView::bigEndianWord(std::size_t offset) const
{
    return static_cast<std::uint16_t>(byte(offset) << 8 | byte(offset + 1));
}

std::uint32_t ReplyView::bigEndianDword(std::size_t offset) const
{
    return static_cast<std::uint32_t>(bigEndianWord(offset)) << 16 | bigEndianWord(offset + 2);
}

Common::string ReplyView::text(std::size_t offset, std::size_t width) const
{
    const std::size_t held = available(offset, width);
    if (held == 0) {
        return Common::string();
    }
    const char* start = reinterpret_cast<const char*>(m_bytes + offset);
    return Common::string(start, strnlen(start, held));
}

Common::string ReplyView::rawText(std::size_t offset, std::size_t width) const
{
    const std::size_t held = available(offset, width);
    return held == 0 ? Common::string() : Common::string(reinterpret_cast<const char*>(m_bytes + offset), held);
}

std::vector<std::uint8_t> ReplyView::bytes(std::size_t offset, std::size_t width) const
{
    std::vector<std::uint8_t> field(width, 0);
    const std::size_t held = available(offset, width);
    if (held != 0) {
        std::memcpy(field.data(), m_bytes + offset, held);
    }
    return field;
}

}  // namespace Operations
