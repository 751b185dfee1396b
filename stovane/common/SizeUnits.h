#pragma once

#include <cstdint>

namespace Common {

// Codes of the units in which sizes are converted and shown. Every size in the device model
// is a count of 512-byte blocks; the units are 1024-based.
using SizeUnit = int;
inline constexpr SizeUnit UNIT_BLOCKS = 0;
inline constexpr SizeUnit UNIT_TB = 1;
inline constexpr SizeUnit UNIT_GB = 2;
inline constexpr SizeUnit UNIT_MB = 3;
inline constexpr SizeUnit UNIT_KB = 4;
// The unit is chosen by the size, as in the automatic display style.
inline constexpr SizeUnit UNIT_AUTO = 5;

// How a conversion treats its unit.
using SizeMode = int;
inline constexpr SizeMode SIZE_MODE_PLAIN = 0;
// Block counts become the drive's marketed capacity; the unit is the one of that text.
inline constexpr SizeMode SIZE_MODE_MARKETED = 1;
// A size in MB converts to the last block of its last MB rather than the first.
inline constexpr SizeMode SIZE_MODE_MB_UPPER = 2;

inline constexpr std::uint64_t BLOCK_BYTES = 512;
inline constexpr std::uint64_t BLOCKS_PER_TB = std::uint64_t{1} << 31;
inline constexpr std::uint64_t BLOCKS_PER_GB = std::uint64_t{1} << 21;
inline constexpr std::uint64_t BLOCKS_PER_MB = 2048;
inline constexpr std::uint64_t BLOCKS_PER_KB = 2;

} // namespace Common
