#include "transport/CacheKeys.h"

#include <cstring>

namespace CacheMod {

namespace {

constexpr unsigned ADDRESS_SHIFT = 8;
constexpr unsigned DRIVE_FIELD_SHIFT = 40;
constexpr std::uint64_t OPCODE_MASK = 0xFF;
constexpr std::uint64_t ADDRESS_MASK = 0xFFFFFFFF;
constexpr std::uint64_t DRIVE_FIELD_MASK = 0xFFFF;

// The allocation-length bytes of a command block, by its length.
struct AllocationLength {
    std::uint8_t blockLength;
    std::uint8_t first;
    std::uint8_t count;
};

constexpr AllocationLength ALLOCATION_LENGTHS[] = {{6, 4, 1}, {10, 7, 2}, {12, 6, 4}, {16, 10, 4}};

} // namespace

bool makeTolkCacheKey(TolkCacheKey& key, std::uint64_t opcode, std::uint64_t address, std::uint64_t driveField)
{
    key = (opcode & OPCODE_MASK) | (address & ADDRESS_MASK) << ADDRESS_SHIFT |
          (driveField & DRIVE_FIELD_MASK) << DRIVE_FIELD_SHIFT;
    return true;
}

std::uint8_t tolkCacheKeyOpcode(TolkCacheKey key)
{
    return static_cast<std::uint8_t>(key & OPCODE_MASK);
}

std::uint32_t tolkCacheKeyAddress(TolkCacheKey key)
{
    return static_cast<std::uint32_t>(key >> ADDRESS_SHIFT & ADDRESS_MASK);
}

std::uint16_t tolkCacheKeyDriveField(TolkCacheKey key)
{
    return static_cast<std::uint16_t>(key >> DRIVE_FIELD_SHIFT & DRIVE_FIELD_MASK);
}

bool makeScsiCacheKey(_SCSI_KEY& key, const std::uint8_t* commandBlock, std::uint8_t length)
{
    if (length > SCSI_KEY_SIZE || (commandBlock == nullptr && length != 0))
        return false;
    key = {};
    if (length != 0)
        std::memcpy(key.bytes.data(), commandBlock, length);
    for (const AllocationLength& allocation : ALLOCATION_LENGTHS) {
        if (allocation.blockLength == length)
            std::memset(&key.bytes[allocation.first], 0, allocation.count);
    }
    return true;
}

} // namespace CacheMod
