#pragma once

#include <cstdint>
#include <optional>

#include "operations/framework/ReplyFields.h"

namespace Operations {

// Entry size of a bit map: one bit per drive.
inline constexpr unsigned BIT_MAP = 0;

// Where a per-drive array lies on controllers within the drive threshold: at a fixed offset,
// with a fixed number of entries (0: the reply has no fixed place for it).
struct FixedPlace {
    std::uint64_t offset;
    std::uint32_t count;
    unsigned entryBytes;
};

// Where it lies on larger controllers: at the offset held in a location field of the reply,
// with one entry per drive of the controller's limit.
struct ExtendedPlace {
    std::uint64_t locationField;
    unsigned locationWidth;
    unsigned entryBytes;
};

// One per-drive array of a controller reply: entries of 1, 2, 4 or 8 little-endian bytes, or
// one bit per drive. Its offset and count come from the controller, so the array is tested
// against the reply before it is read: an array that does not lie wholly inside the reply has
// no entries, and a drive beyond the array has none.
class PerDriveArray {
public:
    // Entries of BIT_MAP size: count is the number of bits.
    PerDriveArray(const ReplyFields& reply, std::optional<std::uint64_t> offset, std::uint32_t count, unsigned entryBytes);

    // The fixed place when the limit is at most the threshold, else the extended place with
    // `limit` entries. A bit map of the extended place holds (limit + 7) / 8 whole bytes.
    static PerDriveArray choose(const ReplyFields& reply, std::uint32_t limit, std::uint32_t threshold, const FixedPlace& fixed,
                                const ExtendedPlace& extended);
    // The offset a location field holds; none when the field is outside the reply or holds 0.
    static std::optional<std::uint64_t> locatedAt(const ReplyFields& reply, const ExtendedPlace& extended);

    std::uint32_t count() const { return m_offset ? m_count : 0; }
    std::optional<std::uint64_t> entry(std::uint32_t index) const;
    // The drive's bit of a bit map; false outside the map.
    bool isSet(std::uint32_t index) const;

private:
    ReplyFields m_reply;
    std::optional<std::uint64_t> m_offset;
    std::uint32_t m_count;
    unsigned m_entryBytes;
};

} // namespace Operations
