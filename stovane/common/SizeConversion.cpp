#include "common/SizeConversion.h"

#include <cstdlib>
#include <limits>

#include "common/CapacityText.h"
#include "common/NumberParsing.h"

namespace Common {

namespace {

// Largest double below 2^64; larger products would not convert to a 64-bit count.
constexpr double BLOCK_COUNT_LIMIT = 18446744073709549568.0;

std::uint64_t truncateToBlocks(double blocks)
{
    if (!(blocks > 0.0)) {
        return 0;
    }
    if (blocks > BLOCK_COUNT_LIMIT) {
        return std::numeric_limits<std::uint64_t>::max();
    }
    return static_cast<std::uint64_t>(blocks);
}

std::uint64_t lastBlockOfMegabyte(std::uint64_t blocks)
{
    const std::uint64_t upper = blocks + (BLOCKS_PER_MB - 1);
    return upper < blocks ? std::numeric_limits<std::uint64_t>::max() : upper;
}

double perUnit(std::uint64_t blocks, std::uint64_t blocksPerUnit)
{
    return static_cast<double>(blocks) / static_cast<double>(blocksPerUnit);
}

// The number and unit of a display style.
double fromCapacityText(const CapacityText& capacity, int& unit)
{
    unit = capacity.unit;
    return capacity.value;
}

} // namespace

std::uint64_t convertToBlocks(double value, int unit, int mode)
{
    switch (unit) {
    case UNIT_BLOCKS:
        return truncateToBlocks(value);
    case UNIT_TB:
        return truncateToBlocks(value * static_cast<double>(BLOCKS_PER_TB));
    case UNIT_GB:
        return truncateToBlocks(value * static_cast<double>(BLOCKS_PER_GB));
    case UNIT_MB: {
        const std::uint64_t blocks = truncateToBlocks(value * static_cast<double>(BLOCKS_PER_MB));
        return mode == SIZE_MODE_MB_UPPER ? lastBlockOfMegabyte(blocks) : blocks;
    }
    case UNIT_KB:
        return truncateToBlocks(value + value);
    default:
        return 0;
    }
}

double convertFromBlocks(std::uint64_t blocks, int& unit, int mode)
{
    CapacityText capacity;
    if (mode == SIZE_MODE_MARKETED) {
        marketedCapacity(blocks, capacity);
        return fromCapacityText(capacity, unit);
    }
    switch (unit) {
    case UNIT_BLOCKS:
        return static_cast<double>(blocks);
    case UNIT_TB:
        return perUnit(blocks, BLOCKS_PER_TB);
    case UNIT_GB:
        return perUnit(blocks, BLOCKS_PER_GB);
    case UNIT_MB:
        return perUnit(blocks, BLOCKS_PER_MB);
    case UNIT_KB:
        return static_cast<double>(blocks / BLOCKS_PER_KB);
    case UNIT_AUTO:
        autoCapacity(blocks, capacity);
        return fromCapacityText(capacity, unit);
    default:
        return 0.0;
    }
}

double convertBlocksText(const Common::string& blocksText, int& unit, int mode)
{
    return convertFromBlocks(stringToInt64(blocksText), unit, mode);
}

void convertSize(double value, int fromUnit, int& toUnit, double& result, int mode)
{
    result = convertFromBlocks(convertToBlocks(value, fromUnit, mode), toUnit, mode);
}

void convertSizeText(const Common::string& valueText, int fromUnit, int& toUnit, double& result, int mode)
{
    convertSize(stringToDouble(valueText), fromUnit, toUnit, result, mode);
}

std::uint64_t convertSizeTextToBlocks(const Common::string& valueText, int unit, int mode)
{
    return convertToBlocks(stringToDouble(valueText), unit, mode);
}

Common::string formatBlocks(std::uint64_t blocks, int mode)
{
    CapacityText capacity;
    if (mode == SIZE_MODE_MARKETED) {
        marketedCapacity(blocks, capacity);
    } else {
        autoCapacity(blocks, capacity);
    }
    return capacity.text;
}

Common::string formatSize(double value, int unit, int mode)
{
    return formatBlocks(convertToBlocks(value, unit, mode), mode);
}

Common::string formatSizeText(const Common::string& valueText, int unit, int mode)
{
    return formatSize(stringToDouble(valueText), unit, mode);
}

Common::string formatBlocksText(const Common::string& blocksText, int mode)
{
    return formatBlocks(stringToInt64(blocksText), mode);
}

double stringToDouble(const Common::string& text)
{
    return std::strtod(text.c_str(), nullptr);
}

std::uint64_t stringToInt64(const Common::string& text)
{
    return Common::toNumber<unsigned long long>(text);
}

} // namespace Common
