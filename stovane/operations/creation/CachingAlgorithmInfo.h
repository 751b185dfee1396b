#pragma once

#include <cstddef>
#include <cstdint>

namespace Operations {

// What one caching algorithm costs in controller memory and how large a data volume and a
// cache volume it can address, as the controller's caching-memory report gives it.
struct CachingAlgorithmInfo {
    std::uint16_t wFixedHeaderSizeBytes = 0;
    std::uint8_t bBytesPerCacheLine = 0;
    std::uint8_t bDataVolumesPerCacheVolume = 0;
    std::uint8_t bMaxDataVolumeSizeBits = 0;
    std::uint8_t bMaxCacheVolumeSizeBits = 0;
};

// One record per algorithm slot.
inline constexpr std::size_t CACHING_ALGORITHM_SLOTS = 4;

}  // namespace Operations
