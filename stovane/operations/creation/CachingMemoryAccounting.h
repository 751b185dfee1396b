#pragma once

#include <cstddef>
#include <cstdint>

#include "common/SharedPtr.h"
#include "core/Device.h"

// The controller memory that solid-state caching volumes need, per caching algorithm, from
// the controller's caching-memory report. The figures are kept in the class-wide members of
// WriteCreateLogicalDrive; they belong to the controller read last, so every user reads the
// figures of its own controller first (readCachingMemoryInfo) and only then asks for counts
// and sizes.
namespace Operations::CachingMemory {

// Caching algorithm codes, as the creation record and the report give them.
inline constexpr std::uint32_t ALGORITHM_HASHING = 1;
inline constexpr std::uint32_t ALGORITHM_ONE_LINE = 2;
inline constexpr std::uint32_t ALGORITHM_REGIONAL = 3;
inline constexpr std::uint32_t ALGORITHM_SIMPLE = 4;

// The most cache lines a caching volume is given.
inline constexpr std::uint16_t MAX_CACHE_LINES = 512;

// The record of the figures that an algorithm code uses.
std::size_t cachingAlgorithmSlot(std::uint32_t algorithm);

// Reads the report of the array controller that serves the device and replaces the figures
// with it. A device without an array controller, or a report the controller does not give,
// leaves no figures at all: every count and size is then 0, never another controller's.
void readCachingMemoryInfo(Common::shared_ptr<Core::Device> device);

// Replaces the figures with those of a report (in controller byte order, as it arrives).
void takeCachingMemoryReport(const std::uint8_t* report, std::size_t size);
// Every figure 0, as before the first read.
void clearCachingMemoryInfo();

// The cache lines the available memory allows for the algorithm, at most MAX_CACHE_LINES.
std::uint16_t getCachingLineCount(std::uint32_t algorithm);
// The size units (in blocks) of the algorithm's largest cache volume and data volume.
std::uint64_t getMaxCacheVolumeSizeUnit(std::uint32_t algorithm);
std::uint64_t getMaxDataVolumeSizeUnit(std::uint32_t algorithm);
// The largest cache volume and data volume, in blocks: the unit times the line count.
std::uint64_t getMaxCacheVolumeSize(std::uint32_t algorithm);
std::uint64_t getMaxDataVolumeSize(std::uint32_t algorithm);

}  // namespace Operations::CachingMemory
