#include "common/CapacityText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

using Common::CapacityText;
using Common::autoCapacity;
using Common::decimalCapacity;
using Common::lookupMarketedCapacity;
using Common::marketedCapacity;
using Common::unitText;

struct CapacityCase {
    std::uint64_t blocks;
    const char* text;
    double value;
    int unit;
};

void expectCapacity(const CapacityText& capacity, const CapacityCase& expected)
{
    EXPECT_EQ(std::string(capacity.text.view()), expected.text);
    EXPECT_DOUBLE_EQ(capacity.value, expected.value);
    EXPECT_EQ(capacity.unit, expected.unit);
}

constexpr std::uint64_t TB = std::uint64_t{1} << 31;

TEST(CapacityTextTest, AutomaticStylePicksTheLargestUnitStrictlyExceeded)
{
    const CapacityCase cases[] = {
        {TB + TB / 2, "1.5 TB", 1.5, Common::UNIT_TB},
        {3435973837, "1.6 TB", 1.6, Common::UNIT_TB},
        {TB, "1024.0 GB", 1024.0, Common::UNIT_GB},
        {(std::uint64_t{1} << 21) + 1, "1.0 GB", 1.0, Common::UNIT_GB},
        {1048576, "512 MB", 512.0, Common::UNIT_MB},
        {4095, "1 MB", 1.0, Common::UNIT_MB},
        {2048, "1024 KB", 1024.0, Common::UNIT_KB},
        {3, "1 KB", 1.0, Common::UNIT_KB},
        {2, "0 MB", 0.0, Common::UNIT_MB},
        {1, "0 MB", 0.0, Common::UNIT_MB},
        {0, "0 MB", 0.0, Common::UNIT_MB},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.blocks);
        CapacityText capacity;
        autoCapacity(c.blocks, capacity);
        expectCapacity(capacity, c);
    }
}

TEST(CapacityTextTest, MarketedStyleSnapsKnownModelsAndFallsBackToDecimal)
{
    const CapacityCase cases[] = {
        {286749488, "146 GB", 146.0, Common::UNIT_GB},
        {286749489, "146.8 GB", 146.8, Common::UNIT_GB},
        {636508, "330 MB", 330.0, Common::UNIT_MB},
        {2042808, "1.05 GB", 1.05, Common::UNIT_GB},
        {1953525168, "1 TB", 1.0, Common::UNIT_TB},
        {1953525169, "1000.2 GB", 1000.2, Common::UNIT_GB},
        {5860533168, "3 TB", 3.0, Common::UNIT_TB},
        {1953124, "999 MB", 999.0, Common::UNIT_MB},
        {1953125, "1.0 GB", 1.0, Common::UNIT_GB},
        {0, "0 MB", 0.0, Common::UNIT_MB},
    };
    for (const CapacityCase& c : cases) {
        SCOPED_TRACE(c.blocks);
        CapacityText capacity;
        marketedCapacity(c.blocks, capacity);
        expectCapacity(capacity, c);
    }
}

TEST(CapacityTextTest, DecimalStyleTruncatesItsDecimal)
{
    CapacityText capacity;
    decimalCapacity(3906249, capacity);  // 1999.999488 decimal MB
    expectCapacity(capacity, {0, "1.9 GB", 1.9, Common::UNIT_GB});
}

TEST(CapacityTextTest, LookupLeavesTheRecordUntouchedWhenTheCountIsUnknown)
{
    CapacityText capacity;
    capacity.text = Common::string("before");
    capacity.value = 7.0;
    capacity.unit = Common::UNIT_KB;
    bool found = true;
    lookupMarketedCapacity(286749487, capacity, found);
    EXPECT_FALSE(found);
    expectCapacity(capacity, {0, "before", 7.0, Common::UNIT_KB});

    lookupMarketedCapacity(5860533168, capacity, found);
    EXPECT_TRUE(found);
    expectCapacity(capacity, {0, "3 TB", 3.0, Common::UNIT_TB});
}

TEST(CapacityTextTest, UnitTexts)
{
    EXPECT_EQ(std::string(unitText(Common::UNIT_TB).view()), "TB");
    EXPECT_EQ(std::string(unitText(Common::UNIT_KB).view()), "KB");
    EXPECT_TRUE(unitText(Common::UNIT_BLOCKS).empty());
    EXPECT_TRUE(unitText(Common::UNIT_AUTO).empty());
    EXPECT_TRUE(unitText(-1).empty());
}

} // namespace
