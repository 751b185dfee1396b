/*
 * Works out how far a rebuild or expansion has come, taking the blocks left from a status reply
 * and turning them into a percentage and its text.
 */
#include "operations/drive_info/ProgressFigures.h"

#include <cstddef>

#include "payload_layouts/LogicalDriveLayouts.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"

namespace Operations {

namespace {

constexpr std::uint32_t COUNT_IN_BIG_FIELD = 0xFFFFFFFF;
constexpr double WHOLE = 100.0;

} // namespace

std::uint64_t blocksLeftOf(const ReplyFields& status)
{
    const std::uint32_t left = status.dword(offsetof(LOGICAL_DRIVE_STATUS, dwBlocksLeftToRecover));
    const std::uint64_t bigLeft = status.qword(offsetof(LOGICAL_DRIVE_STATUS, qwBigBlocksLeftToRecover));
    // All ones in the small field with 0 in the big one yields 0xFFFFFFFF itself as the count.
    return left == COUNT_IN_BIG_FIELD && bigLeft != 0 ? bigLeft : left;
}

std::optional<double> percentComplete(std::uint64_t blocks, std::uint64_t left)
{
    // Guards the division by 0 and the unsigned subtraction below, which would wrap to a huge
    // number.
    if (blocks == 0 || left > blocks)
        return std::nullopt;
    // 1000 blocks with 250 left give 75.0.
    return static_cast<double>(blocks - left) * WHOLE / static_cast<double>(blocks);
}

Common::string percentText(double percent)
{
    return Common::printfText("%f", percent);
}

std::uint64_t countOf(const Core::AttributeSource& device, const char* name)
{
    return Common::toNumber<std::uint64_t>(device.GetValueFor(name));
}

} // namespace Operations
