#include "simulator/machine/VolumePlacementFields.h"
#include "simulator/machine/JsonTextWriter.h"

#include <bit>
#include <cstdint>
#include <string>


namespace Simulator {

namespace {

constexpr std::uint64_t SMALLEST_ALIGNMENT = 512;
constexpr unsigned LARGEST_EXPONENT = 15;

} // namespace

void readVolumePlacement(JsonFields& fields, LogicalDriveDescription& drive)
{
    unsigned offset = 0;
    if (fields.number("dataOffset", offset, false))
        drive.placement.dataOffset = offset;
    std::uint64_t alignment = 0;
    if (!fields.size("alignment", alignment, false))
        return;
    const std::uint64_t blocks = alignment / SMALLEST_ALIGNMENT;
    if (alignment % SMALLEST_ALIGNMENT != 0 || !std::has_single_bit(blocks) || std::countr_zero(blocks) > static_cast<int>(LARGEST_EXPONENT)) {
        fields.problem().report(fields.pathOf("alignment"), "expected a power of two from 512 bytes to 16 MiB");
        return;
    }
    drive.placement.alignmentExponent = static_cast<unsigned>(std::countr_zero(blocks));
}

void writeVolumePlacement(JsonTextWriter& out, const LogicalDriveDescription& drive)
{
    if (drive.placement.dataOffset)
        out.member("dataOffset", *drive.placement.dataOffset);
    if (drive.placement.alignmentExponent != 0)
        out.member("alignment", std::to_string((SMALLEST_ALIGNMENT << drive.placement.alignmentExponent) / 1024) + " KiB");
}

} // namespace Simulator
