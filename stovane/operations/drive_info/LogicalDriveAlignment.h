#pragma once

#include <cstdint>
#include "common/SizeUnits.h"

namespace Operations {

using Common::BLOCK_BYTES;
// Alignments are 512 bytes times a power of two below 2^16, so that one fits 16 bits in blocks.
inline constexpr unsigned MAX_ALIGNMENT_EXPONENT = 15;
inline constexpr std::uint32_t MAX_ALIGNMENT_BLOCKS = 0xFFFF;

// The alignment in bytes of a logical drive whose configuration gives the exponent: 512 times
// 2 to the exponent when the data offset (in blocks) is a multiple of it, else 512. An
// exponent above 15 is not a valid alignment and counts as 512 bytes.
inline std::uint32_t logicalDriveAlignmentBytes(std::uint8_t exponent, std::uint64_t dataOffset)
{
    if (exponent > MAX_ALIGNMENT_EXPONENT)
        return BLOCK_BYTES;
    const std::uint64_t blocks = std::uint64_t{1} << exponent;
    return dataOffset % blocks == 0 ? BLOCK_BYTES << exponent : BLOCK_BYTES;
}

// An alignment in blocks, at least one; an alignment that does not fit 16 bits in blocks
// counts as one block.
inline std::uint32_t alignmentInBlocks(std::uint32_t bytes)
{
    const std::uint32_t blocks = bytes / BLOCK_BYTES;
    return blocks == 0 || blocks > MAX_ALIGNMENT_BLOCKS ? 1 : blocks;
}

// The value raised to the next multiple of the unit (at least 1).
inline std::uint64_t roundUpToMultiple(std::uint64_t value, std::uint64_t unit)
{
    const std::uint64_t remainder = value % unit;
    return remainder == 0 ? value : value + (unit - remainder);
}

} // namespace Operations
