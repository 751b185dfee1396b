/*
 * Checks conversions between sizes in a unit and counts of 512-byte blocks, and the reading and
 * formatting of such sizes. Tables cover both directions with the mode as an extra input,
 * including unknown units and modes and values out of range. The later tests go through the text
 * forms, which read a number first and then convert it the same way.
 */
#include "common/SizeConversion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace {

using Common::SIZE_MODE_MARKETED;
using Common::SIZE_MODE_MB_UPPER;
using Common::SIZE_MODE_PLAIN;
using Common::UNIT_AUTO;
using Common::UNIT_BLOCKS;
using Common::UNIT_GB;
using Common::UNIT_KB;
using Common::UNIT_MB;
using Common::UNIT_TB;
using Common::convertBlocksText;
using Common::convertFromBlocks;
using Common::convertSize;
using Common::convertSizeText;
using Common::convertSizeTextToBlocks;
using Common::convertToBlocks;
using Common::formatBlocks;
using Common::formatBlocksText;
using Common::formatSize;
using Common::formatSizeText;
using Common::stringToDouble;
using Common::stringToInt64;

// Blocks in one TB: 2^31 times 512 bytes is 2^40 bytes.
constexpr std::uint64_t TB = std::uint64_t{1} << 31;

// Copies into a std::string for comparison with the expected text.
std::string text(const Common::string& value)
{
    return std::string(value.view());
}

struct ToBlocksCase {
    double value;
    int unit;
    int mode;
    std::uint64_t blocks;
};

TEST(SizeConversionTest, ToBlocksMultipliesByTheUnitAndTruncates)
{
    // In MB_UPPER mode an MB value gives the last block before the next MB: (10 + 1) * 2048 - 1 =
    // 22527. GB values are not changed by it. Fractions are cut off, so 0.7 KB is 1.4 blocks and
    // gives 1. Units without a factor, negative values and NaN give 0, while values too large give
    // the 64-bit maximum, since casting them directly would be undefined.
    const ToBlocksCase cases[] = {
        {10, UNIT_MB, SIZE_MODE_MB_UPPER, 22527},
        {10, UNIT_MB, SIZE_MODE_PLAIN, 20480},
        {10, UNIT_MB, SIZE_MODE_MARKETED, 20480},
        {10, UNIT_GB, SIZE_MODE_MB_UPPER, 20971520},
        {1.5, UNIT_GB, SIZE_MODE_PLAIN, 3145728},
        {2, UNIT_TB, SIZE_MODE_PLAIN, 2 * TB},
        {0.7, UNIT_KB, SIZE_MODE_PLAIN, 1},
        {99.9, UNIT_BLOCKS, SIZE_MODE_PLAIN, 99},
        {5, UNIT_AUTO, SIZE_MODE_PLAIN, 0},
        {5, 17, SIZE_MODE_PLAIN, 0},
        {5, -1, SIZE_MODE_PLAIN, 0},
        {-5, UNIT_MB, SIZE_MODE_PLAIN, 0},
        {std::nan(""), UNIT_GB, SIZE_MODE_PLAIN, 0},
        {1e300, UNIT_TB, SIZE_MODE_PLAIN, std::numeric_limits<std::uint64_t>::max()},
        {std::numeric_limits<double>::infinity(), UNIT_MB, SIZE_MODE_MB_UPPER,
         std::numeric_limits<std::uint64_t>::max()},
    };
    for (const ToBlocksCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " unit " << c.unit << " mode " << c.mode);
        EXPECT_EQ(convertToBlocks(c.value, c.unit, c.mode), c.blocks);
    }
}

struct FromBlocksCase {
    std::uint64_t blocks;
    int unitIn;
    int mode;
    double value;
    int unitOut;
};

TEST(SizeConversionTest, FromBlocksDividesOrPicksTheDisplayUnit)
{
    // A fixed unit divides exactly, but UNIT_AUTO also rounds: 3435973837 / 2^31 is slightly over
    // 1.6 and comes back as 1.6. Marketed mode ignores the unit passed in and reports GB of 10^9
    // bytes: 286749488 blocks are about 146.8 of them, shown as 146. In plain mode an unknown unit
    // gives 0 and is left as it was, and the unknown mode 9 divides as plain does.
    const FromBlocksCase cases[] = {
        {3, UNIT_KB, SIZE_MODE_PLAIN, 1.0, UNIT_KB},
        {3, UNIT_BLOCKS, SIZE_MODE_PLAIN, 3.0, UNIT_BLOCKS},
        {3072, UNIT_MB, SIZE_MODE_PLAIN, 1.5, UNIT_MB},
        {TB / 4, UNIT_TB, SIZE_MODE_MB_UPPER, 0.25, UNIT_TB},
        {3145728, UNIT_GB, SIZE_MODE_PLAIN, 1.5, UNIT_GB},
        {TB + TB / 2, UNIT_AUTO, SIZE_MODE_PLAIN, 1.5, UNIT_TB},
        {3435973837, UNIT_AUTO, SIZE_MODE_PLAIN, 1.6, UNIT_TB},
        {286749488, UNIT_KB, SIZE_MODE_MARKETED, 146.0, UNIT_GB},
        {286749488, 42, SIZE_MODE_MARKETED, 146.0, UNIT_GB},
        {286749488, 42, SIZE_MODE_PLAIN, 0.0, 42},
        {286749488, UNIT_MB, 9, 286749488.0 / 2048, UNIT_MB},
    };
    for (const FromBlocksCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blocks << " unit " << c.unitIn << " mode " << c.mode);
        // The unit is both input and output, so the call gets a copy and the table stays
        // unchanged.
        int unit = c.unitIn;
        EXPECT_DOUBLE_EQ(convertFromBlocks(c.blocks, unit, c.mode), c.value);
        EXPECT_EQ(unit, c.unitOut);
    }
}

TEST(SizeConversionTest, TextFormsReadTheirNumbersFirst)
{
    int unit = UNIT_MB;
    EXPECT_DOUBLE_EQ(convertBlocksText(Common::string("4096 blocks"), unit, SIZE_MODE_PLAIN), 2.0);
    EXPECT_DOUBLE_EQ(convertBlocksText(Common::string("none"), unit, SIZE_MODE_PLAIN), 0.0);

    // Starts at a value that no conversion here gives, so a call that left it unwritten would
    // show.
    double result = -1;
    unit = UNIT_MB;
    convertSizeText(Common::string("1.5GB"), UNIT_GB, unit, result, SIZE_MODE_PLAIN);
    EXPECT_DOUBLE_EQ(result, 1536.0);

    unit = UNIT_AUTO;
    // 2048 MB reach the GB range, so the automatic choice writes UNIT_GB back into unit.
    convertSize(2048, UNIT_MB, unit, result, SIZE_MODE_PLAIN);
    EXPECT_DOUBLE_EQ(result, 2.0);
    EXPECT_EQ(unit, UNIT_GB);

    EXPECT_EQ(convertSizeTextToBlocks(Common::string(" 10"), UNIT_MB, SIZE_MODE_MB_UPPER), 22527u);
}

TEST(SizeConversionTest, FormatsInTheAutomaticOrMarketedStyle)
{
    EXPECT_EQ(text(formatBlocks(286749488, SIZE_MODE_MARKETED)), "146 GB");
    // The same blocks as above, now divided by 2^21 for a binary GB: 136.73, shown with one
    // decimal.
    EXPECT_EQ(text(formatBlocks(286749488, SIZE_MODE_PLAIN)), "136.7 GB");
    EXPECT_EQ(text(formatBlocks(286749488, 7)), "136.7 GB");
    EXPECT_EQ(text(formatBlocksText(Common::string("1048576"), SIZE_MODE_PLAIN)), "512 MB");
    EXPECT_EQ(text(formatBlocksText(Common::string("abc"), SIZE_MODE_PLAIN)), "0 MB");
    EXPECT_EQ(text(formatSize(1.5, UNIT_TB, SIZE_MODE_PLAIN)), "1.5 TB");
    // Still reads 10 MB, although this mode turns 10 MB into 22527 blocks, which is nearly 11.
    EXPECT_EQ(text(formatSizeText(Common::string("10"), UNIT_MB, SIZE_MODE_MB_UPPER)), "10 MB");
    EXPECT_EQ(text(formatSizeText(Common::string("262144"), UNIT_BLOCKS, SIZE_MODE_PLAIN)), "128 MB");
}

TEST(SizeConversionTest, ReadsNumbersByCRules)
{
    EXPECT_DOUBLE_EQ(stringToDouble(Common::string("12.5GB")), 12.5);
    // Leading spaces, a sign and an exponent are read; reading stops at the first character that
    // does not fit.
    EXPECT_DOUBLE_EQ(stringToDouble(Common::string("  -1e3x")), -1000.0);
    EXPECT_DOUBLE_EQ(stringToDouble(Common::string("GB")), 0.0);
    // 2^64 - 1 must come back whole, which a signed 64-bit reading could not hold.
    EXPECT_EQ(stringToInt64(Common::string("18446744073709551615")), std::numeric_limits<std::uint64_t>::max());
    EXPECT_EQ(stringToInt64(Common::string("12.9")), 12u);
    EXPECT_EQ(stringToInt64(Common::string("")), 0u);
}

} // namespace
