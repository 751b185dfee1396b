#include "cli/ldcache/CachingLunLimits.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/AttributeValue.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

// The per-level limits as the caching logical drive operation describes them, and the
// size and command-limit checks made against them.
namespace {

using CapabilityPtr = Common::shared_ptr<Core::Capability>;
using Attributes = std::vector<std::pair<const char*, std::string>>;
namespace Capability = Interface::MAVEMod::Capability;
namespace LogicalDrive = Interface::StorageMod::LogicalDrive;

constexpr const char* LEVEL = LogicalDrive::ATTR_VALUE_RAID_1;

CapabilityPtr node(const Attributes& attributes, const std::vector<CapabilityPtr>& children = {})
{
    CapabilityPtr capability(new Core::Capability());
    for (const auto& [name, value] : attributes) {
        capability->PublishAttribute(Core::Attribute(name, Core::AttributeValue(Common::string(value.c_str()))));
    }
    for (const CapabilityPtr& child : children) {
        capability->PublishCapability(child);
    }
    return capability;
}

CapabilityPtr sizeEntry(const std::string& minimum, const std::string& maximum, const std::string& defaultBlocks)
{
    return node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, LogicalDrive::ATTR_NAME_USEABLE_BLOCKS},
                 {Capability::ATTR_NAME_MINIMUM_VALUE, minimum},
                 {Capability::ATTR_NAME_MAXIMUM_VALUE, maximum}},
                {node({{LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, defaultBlocks}})});
}

CapabilityPtr limitEntry(const char* name, const std::string& minimum, const std::string& maximum)
{
    return node({{name, "0"}, {Capability::ATTR_NAME_MINIMUM_VALUE, minimum}, {Capability::ATTR_NAME_MAXIMUM_VALUE, maximum}});
}

CachingLunLimits limitsOf(const std::vector<CapabilityPtr>& entries)
{
    CachingLunLimits limits;
    limits.collect(LEVEL, node({{LogicalDrive::ATTR_NAME_RAID, LEVEL}}, entries));
    return limits;
}

struct SizeCase {
    const char* name;
    std::string minimum;
    std::string maximum;
    std::string defaultBlocks;
    std::string typed;
    SizeCheck check;
    std::string blocks;
};

void PrintTo(const SizeCase& c, std::ostream* out) { *out << c.name; }

const SizeCase SIZE_CASES[] = {
    {"DefaultIsCutToWholeMegabytes", "0", "100000", "10000", "default", SizeCheck::FITS, "8192"},
    {"MegabytesBecomeBlocks", "0", "1000000", "0", "100", SizeCheck::FITS, "204800"},
    {"LeadingZeroIsTheSameSize", "0", "1000000", "0", "0100", SizeCheck::FITS, "204800"},
    {"BelowAnOddMinimumIsRefused", "4097", "100000", "0", "2", SizeCheck::OUT_OF_RANGE, "4096"},
    {"AboveAnOddMinimumFits", "4097", "100000", "0", "3", SizeCheck::FITS, "6144"},
    {"JustBelowAnOddMaximumFits", "0", "10241", "0", "5", SizeCheck::FITS, "10240"},
    {"AboveTheMaximumIsRefused", "0", "10241", "0", "6", SizeCheck::OUT_OF_RANGE, "12288"},
    {"EmptyIsZeroBlocks", "2048", "10241", "0", "", SizeCheck::OUT_OF_RANGE, "0"},
    {"EmptyFitsAZeroMinimum", "0", "10241", "0", "", SizeCheck::FITS, "0"},
    {"EmptyDefaultIsZeroBlocks", "2048", "10241", "", "default", SizeCheck::OUT_OF_RANGE, "0"},
    {"FractionIsRefused", "0", "100000", "0", "1.5", SizeCheck::NOT_A_NUMBER, "1.5"},
    {"SignIsRefused", "0", "100000", "0", "+5", SizeCheck::NOT_A_NUMBER, "+5"},
    {"UnitIsRefused", "0", "100000", "0", "5MB", SizeCheck::NOT_A_NUMBER, "5MB"},
    {"LeadingBlankIsRefused", "0", "100000", "0", " 5", SizeCheck::NOT_A_NUMBER, " 5"},
};

class SizeCases : public ::testing::TestWithParam<SizeCase> {};

TEST_P(SizeCases, ResolvesToBlocksAndChecksTheLevelsRange)
{
    const SizeCase& c = GetParam();
    const CachingLunLimits limits = limitsOf({sizeEntry(c.minimum, c.maximum, c.defaultBlocks)});
    std::string size = c.typed;
    EXPECT_EQ(resolveCachingLunSize(size, limits, LEVEL), c.check);
    EXPECT_EQ(size, c.blocks);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SizeCases, ::testing::ValuesIn(SIZE_CASES),
                         [](const ::testing::TestParamInfo<SizeCase>& info) { return info.param.name; });

struct LimitCase {
    const char* name;
    std::string typed;
    bool fits;
};

void PrintTo(const LimitCase& c, std::ostream* out) { *out << c.name; }

// Read limits of 0 to 64, and no write-limit entry at all.
const LimitCase READ_LIMIT_CASES[] = {
    {"ZeroFits", "0", true},          {"UpperBoundFits", "64", true},     {"LeadingZerosFit", "007", true},
    {"EmptyCountsAsZero", "", true},  {"AboveTheRange", "100", false},    {"Query", "?", false},
    {"Letters", "abc", false},        {"TrailingLetter", "5x", false},    {"Negative", "-1", false},
};

class ReadLimitCases : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ReadLimitCases, FitOnlyWithinTheLevelsRange)
{
    const LimitCase& c = GetParam();
    const CachingLunLimits limits = limitsOf({limitEntry(LogicalDrive::ATTR_NAME_MAX_LU_READ_COMMANDS, "0", "64")});
    EXPECT_EQ(limits.readLimitFits(LEVEL, c.typed), c.fits);
}

INSTANTIATE_TEST_SUITE_P(Limits, ReadLimitCases, ::testing::ValuesIn(READ_LIMIT_CASES),
                         [](const ::testing::TestParamInfo<LimitCase>& info) { return info.param.name; });

// The operation publishes no command-limit entries: a level without one allows the range the
// answers show, so that the limits can be set at all.
TEST(CachingLunLimits, ALevelWithoutALimitEntryAllowsTheRangeTheAnswersShow)
{
    const CachingLunLimits limits = limitsOf({limitEntry(LogicalDrive::ATTR_NAME_MAX_LU_READ_COMMANDS, "4", "8")});
    EXPECT_TRUE(limits.writeLimitFits(LEVEL, "0"));
    EXPECT_TRUE(limits.writeLimitFits(LEVEL, "64"));
    EXPECT_FALSE(limits.writeLimitFits(LEVEL, "65"));
    EXPECT_TRUE(limits.readLimitFits(LogicalDrive::ATTR_VALUE_RAID_5, "16"));
    EXPECT_FALSE(limits.readLimitFits(LEVEL, "16"));
}

TEST(CachingLunLimits, TheTwoLimitsAreKeptApart)
{
    const CachingLunLimits limits = limitsOf({limitEntry(LogicalDrive::ATTR_NAME_MAX_LU_READ_COMMANDS, "4", "8"),
                                              limitEntry(LogicalDrive::ATTR_NAME_MAX_LU_WRITE_COMMANDS, "16", "32")});
    EXPECT_TRUE(limits.readLimitFits(LEVEL, "8"));
    EXPECT_FALSE(limits.readLimitFits(LEVEL, "16"));
    EXPECT_TRUE(limits.writeLimitFits(LEVEL, "16"));
    EXPECT_FALSE(limits.writeLimitFits(LEVEL, "8"));
}

TEST(CachingLunLimits, TheLastChildOfTheLastEntryWithChildrenIsTheDefault)
{
    const CachingLunLimits limits =
        limitsOf({sizeEntry("1", "9", "100"),
                  node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, "OTHER"}},
                       {node({{LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, "200"}}),
                        node({{LogicalDrive::ATTR_NAME_USEABLE_BLOCKS, "300"}})}),
                  node({{Capability::ATTR_NAME_ATTRIBUTE_NAME, "CHILDLESS"}})});
    EXPECT_EQ(limits.defaultBlocks(LEVEL), "300");
    EXPECT_EQ(limits.minimumBlocks(LEVEL), "1");
    EXPECT_EQ(limits.maximumBlocks(LEVEL), "9");
}

TEST(CachingLunLimits, AnUnknownLevelHasNoBounds)
{
    const CachingLunLimits limits = limitsOf({sizeEntry("1", "9", "100")});
    EXPECT_EQ(limits.minimumBlocks("OTHER"), "");
    EXPECT_EQ(limits.defaultBlocks("OTHER"), "");
}

TEST(CachingLunLimits, MegabyteTextsAreCutTowardZero)
{
    EXPECT_EQ(megabytesText("4096"), "2");
    EXPECT_EQ(megabytesText("4097"), "2");
    EXPECT_EQ(megabytesText("4095"), "1");
    EXPECT_EQ(megabytesText(""), "0");
}

} // namespace
