/*
 * Translates a drive's physical block size between bytes in the machine file and the exponent the
 * description keeps, which counts 512-byte blocks as a power of two. For 4096 bytes that is 8
 * blocks and exponent 3, and writing shifts 512 left by 3 again.
 */
#include "simulator/machine/PhysicalBlockFields.h"
#include "simulator/machine/JsonTextWriter.h"

#include <bit>
#include <cstdint>
#include <string>

namespace Simulator {

namespace {

constexpr const char* FIELD = "physicalBlockSize";
constexpr std::uint64_t LOGICAL_BLOCK = 512;
constexpr unsigned LARGEST_EXPONENT = 6;

} // namespace

void readPhysicalBlockSize(JsonFields& fields, DriveConditions& conditions)
{
    std::uint64_t bytes = 0;
    if (!fields.size(FIELD, bytes, false))
        return;
    const std::uint64_t blocks = bytes / LOGICAL_BLOCK;
    // Zero bytes leaves no remainder but fails the single-bit test; 1536 bytes is 3 blocks, two
    // bits set, and fails there too.
    if (bytes % LOGICAL_BLOCK != 0 || !std::has_single_bit(blocks) || std::countr_zero(blocks) > static_cast<int>(LARGEST_EXPONENT)) {
        fields.problem().report(fields.pathOf(FIELD), "expected a power of two from 512 B to 32 KiB");
        return;
    }
    conditions.physicalBlockExponent = static_cast<unsigned>(std::countr_zero(blocks));
}

void writePhysicalBlockSize(JsonTextWriter& out, const DriveConditions& conditions)
{
    if (conditions.physicalBlockExponent != 0)
        out.member(FIELD, std::to_string(LOGICAL_BLOCK << conditions.physicalBlockExponent) + " B");
}

} // namespace Simulator
