#include "operations/drive_info/PerDriveArray.h"

namespace Operations {

namespace {

constexpr unsigned BITS_PER_BYTE = 8;

} // namespace

PerDriveArray::PerDriveArray(const ReplyFields& reply, std::optional<std::uint64_t> offset, std::uint32_t count, unsigned entryBytes)
    : m_reply(reply)
    , m_offset(offset)
    , m_count(count)
    , m_entryBytes(entryBytes)
{
    const std::uint64_t bytes = entryBytes == BIT_MAP ? (std::uint64_t{count} + BITS_PER_BYTE - 1) / BITS_PER_BYTE
                                                      : std::uint64_t{count} * entryBytes;
    if (m_offset && !reply.holds(*m_offset, bytes))
        m_offset.reset();
}

PerDriveArray PerDriveArray::choose(const ReplyFields& reply, std::uint32_t limit, std::uint32_t threshold, const FixedPlace& fixed,
                                    const ExtendedPlace& extended)
{
    if (limit <= threshold) {
        const std::optional<std::uint64_t> offset = fixed.count == 0 ? std::nullopt : std::optional<std::uint64_t>(fixed.offset);
        return PerDriveArray(reply, offset, fixed.count, fixed.entryBytes);
    }
    const std::uint32_t count = extended.entryBytes == BIT_MAP ? (limit + BITS_PER_BYTE - 1) / BITS_PER_BYTE * BITS_PER_BYTE : limit;
    return PerDriveArray(reply, locatedAt(reply, extended), count, extended.entryBytes);
}

std::optional<std::uint64_t> PerDriveArray::locatedAt(const ReplyFields& reply, const ExtendedPlace& extended)
{
    if (!reply.holds(extended.locationField, extended.locationWidth))
        return std::nullopt;
    const std::uint64_t offset = reply.unsignedAt(extended.locationField, extended.locationWidth);
    if (offset == 0)
        return std::nullopt;
    return offset;
}

std::optional<std::uint64_t> PerDriveArray::entry(std::uint32_t index) const
{
    if (!m_offset || m_entryBytes == BIT_MAP || index >= m_count)
        return std::nullopt;
    return m_reply.unsignedAt(*m_offset + std::uint64_t{index} * m_entryBytes, m_entryBytes);
}

bool PerDriveArray::isSet(std::uint32_t index) const
{
    if (!m_offset || m_entryBytes != BIT_MAP || index >= m_count)
        return false;
    return m_reply.memberBit(*m_offset, index);
}

} // namespace Operations
