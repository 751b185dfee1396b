#pragma once

#include <array>
#include <compare>
#include <cstdint>

// The keys of the command cache. A controller command is keyed by its opcode, address field
// and drive field; a SCSI command by its command block with the allocation-length bytes
// cleared, so that reads differing only in how much they ask for share one key.
namespace CacheMod {

using TolkCacheKey = std::uint64_t;

inline constexpr std::size_t SCSI_KEY_SIZE = 16;

// Compared byte by byte as unsigned bytes, the first differing byte deciding.
struct _SCSI_KEY {
    std::array<std::uint8_t, SCSI_KEY_SIZE> bytes{};

    friend auto operator<=>(const _SCSI_KEY&, const _SCSI_KEY&) = default;
};

// opcode + address * 2^8 + drive field * 2^40; always true.
bool makeTolkCacheKey(TolkCacheKey& key, std::uint64_t opcode, std::uint64_t address, std::uint64_t driveField);

std::uint8_t tolkCacheKeyOpcode(TolkCacheKey key);
std::uint32_t tolkCacheKeyAddress(TolkCacheKey key);
std::uint16_t tolkCacheKeyDriveField(TolkCacheKey key);

// The key of a command block of at most 16 bytes; false, and nothing written, for a longer
// block, which is never cached.
bool makeScsiCacheKey(_SCSI_KEY& key, const std::uint8_t* commandBlock, std::uint8_t length);

} // namespace CacheMod
