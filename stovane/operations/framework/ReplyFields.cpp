#include "operations/framework/ReplyFields.h"

#include <algorithm>

namespace Operations {

bool ReplyFields::holds(std::uint64_t offset, std::uint64_t width) const
{
    return offset <= m_size && width <= m_size - offset;
}

std::uint64_t ReplyFields::unsignedAt(std::uint64_t offset, unsigned width) const
{
    if (!holds(offset, width))
        return 0;
    std::uint64_t value = 0;
    for (unsigned i = width; i-- > 0;)
        value = value << 8 | m_bytes[offset + i];
    return value;
}

Common::string ReplyFields::text(std::uint64_t offset, std::uint64_t width) const
{
    const std::uint8_t* first = at(offset, width);
    if (first == nullptr)
        return Common::string();
    const std::uint8_t* end = std::find(first, first + width, 0);
    return Common::string(reinterpret_cast<const char*>(first), static_cast<Common::size_type>(end - first));
}

bool ReplyFields::isZero(std::uint64_t offset, std::uint64_t width) const
{
    const std::uint8_t* first = at(offset, width);
    return first == nullptr || std::all_of(first, first + width, [](std::uint8_t b) { return b == 0; });
}

const std::uint8_t* ReplyFields::at(std::uint64_t offset, std::uint64_t width) const
{
    return holds(offset, width) ? m_bytes + offset : nullptr;
}

} // namespace Operations
