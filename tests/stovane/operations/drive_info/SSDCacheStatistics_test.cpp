/*
 * Feeds hand-built cache records to ReadSSDCacheStats through a stubbed controller and compares
 * the attributes in the returned result with expected text. Each parameterized case first
 * publishes the drive's caching association and cache number, because the read uses them to choose
 * which logical drive to ask about. The stubbed reply is registered for one drive number, so a
 * case checks the request as well as the arithmetic. A separate test covers a controller command
 * that fails.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "payload_layouts/ControllerLayouts.h"
#include "interface/ControllerReadNames.h"
#include "interface/DiagnosticModNames.h"
#include "interface/DriveReadNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/ReadSSDCacheStats.h"
#include "tests/stovane/operations/ControllerStub.h"
#include "tests/stovane/operations/DriveTree.h"
#include "tests/stovane/operations/ExpectedAttributes.h"

// The solid-state cache statistics read: the basic and the extended record, the hit rates,
// the cache LUN a cached logical drive asks for, and a read that fails.
namespace {

namespace Names = Interface::StorageMod::LogicalDrive;
namespace Statistics = Interface::DiagnosticMod::LogicalDrive;
using namespace ReadsTest;

constexpr std::uint8_t CACHE = 0xC1;
// Sits above the low 16 bits, so a logical drive number can be combined with it by OR without
// overlap.
constexpr std::uint32_t STATISTICS = 1U << 16;
constexpr std::uint16_t OWN_NUMBER = 2;
constexpr std::uint16_t CACHE_NUMBER = 7;

struct StatisticsCase {
    // Also becomes the suffix of the test name, so it must be unique and hold only letters, digits
    // or underscores.
    const char* name;
    const char* association;
    // Copied into wValidDataLength before the reply is registered; it decides which counters the
    // read takes from the record.
    std::uint16_t layout;
    LU_CACHE_STATS record;
    Expected expected;
    // The logical drive number the request has to carry to match the registered reply.
    std::uint16_t askedFor;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const StatisticsCase& c, std::ostream* out) { *out << c.name; }

// Puts readMiss into three separate reason counters, so their sum is three times the argument,
// while readTotal goes into the stored total on its own. Write misses stay zero, and the locked
// count is fixed at 5 so that a test can tell whether it was published.
LU_CACHE_STATS record(std::uint64_t readHits, std::uint64_t readMiss, std::uint64_t writeHits, std::uint64_t readTotal)
{
    LU_CACHE_STATS stats{};
    stats.qwReadCacheHits = readHits;
    stats.qwReadCacheMissDoLoad = readMiss;
    stats.qwReadCacheMissLoading = readMiss;
    stats.qwReadCacheMissSkip = readMiss;
    stats.qwReadCacheMissTotal = readTotal;
    stats.qwReadCacheMissLocked = 5;
    stats.qwWriteCacheHits = writeHits;
    return stats;
}

class SSDCacheStatistics : public ::testing::TestWithParam<StatisticsCase> {};

TEST_P(SSDCacheStatistics, PublishTheCountersOfTheRecord)
{
    const StatisticsCase& c = GetParam();
    ControllerStub stub;
    DriveTree tree(true, 32, 128);
    const auto drive = tree.addLogicalDrive(OWN_NUMBER, 0x5000);
    publish(*drive, Names::ATTR_NAME_CACHING_ASSOCIATION, c.association);
    publish(*drive, Names::ATTR_NAME_CACHE_LUN, std::to_string(CACHE_NUMBER).c_str());
    LU_CACHE_STATS stats = c.record;
    stats.wValidDataLength = c.layout;
    stub.answer(CONTROLLER_HANDLE, CACHE, bytesOf(stats), ControllerStub::ANY, STATISTICS | c.askedFor);
    Operations::ReadSSDCacheStats read;
    const Core::OperationReturn result = read.visit(*drive);
    EXPECT_TRUE(result.IsSuccess());
    expectAttributes(result, c.expected);
}

const char* const PRIMARY = Names::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN;
const char* const CACHE_LUN = Names::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN;

// The hit rate is hits over hits plus misses. In the first case 7 hits and 1 + 1 + 1 misses give
// 70 percent, and the stored 40 is ignored; with no write hits or misses there is nothing to
// divide by, so no write rate appears. In the last case 1 hit and a stored total of 1 give 50
// percent, although the misses by reason are zero.
INSTANTIATE_TEST_SUITE_P(
    LogicalDrive, SSDCacheStatistics,
    ::testing::Values(
        // Up to a layout word of 98 the totals are the sums of the misses by reason.
        StatisticsCase{"BasicLayoutSumsTheMisses", CACHE_LUN, 98, record(7, 1, 0, 40),
                       {{Statistics::ATTR_NAME_READ_CACHE_HITS, "7"},
                        {Statistics::ATTR_NAME_READ_CACHE_MISSES_TOTAL, "3"},
                        {Statistics::ATTR_NAME_READ_CACHE_HIT_RATE, "70.000000"},
                        {Statistics::ATTR_NAME_READ_CACHE_MISSES_LOCKED, ABSENT},
                        {Statistics::ATTR_NAME_WRITE_CACHE_HITS, "0"},
                        {Statistics::ATTR_NAME_WRITE_CACHE_MISSES_TOTAL, "0"},
                        {Statistics::ATTR_NAME_WRITE_CACHE_HIT_RATE, ABSENT}},
                       OWN_NUMBER},
        // From 99 on the stored totals stand, whatever the misses by reason add up to.
        StatisticsCase{"ExtendedLayoutTakesTheStoredTotal", CACHE_LUN, 99, record(1, 1, 3, 3),
                       {{Statistics::ATTR_NAME_READ_CACHE_MISSES_TOTAL, "3"},
                        {Statistics::ATTR_NAME_READ_CACHE_HIT_RATE, "25.000000"},
                        {Statistics::ATTR_NAME_READ_CACHE_MISSES_LOCKED, "5"},
                        {Statistics::ATTR_NAME_WRITE_CACHE_HITS, "3"},
                        {Statistics::ATTR_NAME_WRITE_CACHE_HIT_RATE, "100.000000"}},
                       OWN_NUMBER},
        StatisticsCase{"ACounterAboveThirtyTwoBitsKeepsItsDigits", CACHE_LUN, 512, record(5000000000ULL, 0, 0, 0),
                       {{Statistics::ATTR_NAME_READ_CACHE_HITS, "5000000000"},
                        {Statistics::ATTR_NAME_READ_CACHE_HIT_RATE, "100.000000"}},
                       OWN_NUMBER},
        // A cached logical drive reads the statistics of its cache logical drive.
        StatisticsCase{"ACachedLogicalDriveAsksForItsCache", PRIMARY, 512, record(1, 0, 0, 1),
                       {{Statistics::ATTR_NAME_READ_CACHE_HIT_RATE, "50.000000"}}, CACHE_NUMBER}),
    [](const auto& info) { return std::string(info.param.name); });

// A rejected command still counts as success for the operation; the failure shows only in the
// counters being absent, not zero.
TEST(SSDCacheStatisticsRead, AFailedReadPublishesNothingAndSucceeds)
{
    ControllerStub stub;
    DriveTree tree(true, 32, 128);
    const auto drive = tree.addLogicalDrive(OWN_NUMBER, 0x5000);
    publish(*drive, Names::ATTR_NAME_CACHING_ASSOCIATION, CACHE_LUN);
    stub.fail(CONTROLLER_HANDLE, CACHE);
    Operations::ReadSSDCacheStats read;
    const Core::OperationReturn result = read.visit(*drive);
    EXPECT_TRUE(result.IsSuccess());
    expectAttributes(result, {{Statistics::ATTR_NAME_READ_CACHE_HITS, ABSENT}, {Statistics::ATTR_NAME_WRITE_CACHE_HITS, ABSENT}});
}

} // namespace
