/*
 * Checks how a controller's caching-memory report turns into cache line counts and volume size
 * limits. Reports built with ramInfo go either straight to the parser or, in the controller tests,
 * through a stub that answers the sense command. Both ways fill static figures in
 * WriteCreateLogicalDrive, which the counting and size functions then read, so a report has to be
 * taken before a figure means anything. Because those statics outlive a test, the shared fixture
 * clears them before and after.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "tests/stovane/operations/creation/CachingTree.h"

namespace {

using namespace CachingTest;
namespace Memory = Operations::CachingMemory;
using Figures = Operations::WriteCreateLogicalDrive;

// Without the first clearing a test could see slots filled by its predecessor; the second keeps
// its own figures from reaching tests outside this fixture.
struct Accounting : ::testing::Test {
    void SetUp() override { Memory::clearCachingMemoryInfo(); }
    void TearDown() override { Memory::clearCachingMemoryInfo(); }

    // Hands the bytes to the parser with no controller involved, so the parsing and arithmetic
    // tests depend on the report alone.
    static void take(const Bytes& report) { Memory::takeCachingMemoryReport(report.data(), report.size()); }
};

// Which slots a report fills: the valid length bounds the records read, a type of 0 is no
// record, and codes other than 1, 3 and 4 share slot 1 with the later record winning.
struct ReportCase {
    const char* name;
    // Goes into the first two bytes of the report and counts what follows them: 9 bytes, then 7
    // per record. So 23 gives (23 - 9) / 7 = 2 records, 15 gives none, and 200 would give 27 but
    // stops at four. A negative value lets ramInfo derive the length from the records.
    int validLength;
    std::vector<Algorithm> records;
    // Indexed by slot, not by record order; 0 marks a slot that stays empty.
    std::vector<std::uint8_t> bytesPerLineBySlot;
};

// GoogleTest finds this through argument-dependent lookup and prints the case name on a failure
// rather than the raw bytes of the struct.
void PrintTo(const ReportCase& c, std::ostream* out) { *out << c.name; }

const ReportCase REPORT_CASES[] = {
    {"TwoRecordsOfFourByLength", 23, {{1, 10, 0, 0, 0}, {2, 20, 0, 0, 0}, {3, 30, 0, 0, 0}, {4, 40, 0, 0, 0}}, {10, 20, 0, 0}},
    {"OneRecordAtLength16", 16, {{1, 10, 0, 0, 0}, {3, 30, 0, 0, 0}}, {10, 0, 0, 0}},
    {"NoRecordBelowLength16", 15, {{1, 10, 0, 0, 0}}, {0, 0, 0, 0}},
    {"AtMostFourWhateverTheLength", 200, {{1, 10, 0, 0, 0}, {3, 30, 0, 0, 0}, {4, 40, 0, 0, 0}, {2, 20, 0, 0, 0}}, {10, 20, 30, 40}},
    {"TheLaterOfTheSameSlotWins", -1, {{3, 30, 0, 0, 0}, {3, 33, 0, 0, 0}}, {0, 0, 33, 0}},
    {"UnknownCodesShareSlotOne", -1, {{2, 20, 0, 0, 0}, {9, 90, 0, 0, 0}}, {0, 90, 0, 0}},
    {"TypeZeroIsNoRecord", -1, {{0, 50, 0, 0, 0}, {4, 40, 0, 0, 0}}, {0, 0, 0, 40}},
};

// Accounting already derives from Test, so only the parameter interface is mixed in; TestWithParam
// would bring a second Test base.
struct ReportParsing : Accounting, ::testing::WithParamInterface<ReportCase> {};

TEST_P(ReportParsing, FillsTheSlotsTheReportNames)
{
    const ReportCase& c = GetParam();
    take(ramInfo(1000, c.records, c.validLength));
    std::vector<std::uint8_t> slots;
    for (const Operations::CachingAlgorithmInfo& info : Figures::m_cachingInfo)
        slots.push_back(info.bBytesPerCacheLine);
    EXPECT_EQ(slots, c.bytesPerLineBySlot);
    // Expected even for the length 15 case: the flag records that a report was taken, not that it
    // held a record.
    EXPECT_TRUE(Figures::m_cachingDataInit);
}

// The case names become part of the test names, so they must be unique and free of spaces and
// punctuation.
INSTANTIATE_TEST_SUITE_P(Cases, ReportParsing, ::testing::ValuesIn(REPORT_CASES),
                         [](const ::testing::TestParamInfo<ReportCase>& info) { return std::string(info.param.name); });

TEST_F(Accounting, EveryFieldOfARecordLandsInItsPlace)
{
    // The values differ from one another so that swapped fields show up, and 70000 does not fit in
    // 16 bits, which would expose a truncated memory size.
    take(ramInfo(70000, {{4, 64, 0x1234, 20, 30}}, -1, 4096));
    const Operations::CachingAlgorithmInfo& simple = Figures::m_cachingInfo[3];
    EXPECT_EQ(simple.wFixedHeaderSizeBytes, 0x1234);
    EXPECT_EQ(simple.bBytesPerCacheLine, 64);
    EXPECT_EQ(simple.bMaxCacheVolumeSizeBits, 20);
    EXPECT_EQ(simple.bMaxDataVolumeSizeBits, 30);
    EXPECT_EQ(Figures::m_cachingMemoryAvailable, 70000u);
    EXPECT_EQ(Figures::m_cachingMemoryUsed, 4096u);
}

TEST_F(Accounting, ARereadClearsTheSlotsTheNewReportLeavesOut)
{
    take(ramInfo(1000, {{1, 10, 0, 0, 0}, {3, 30, 0, 0, 0}}));
    // This report names slot 0 only, so the 30 that the first one left in slot 2 has to go back to
    // 0.
    take(ramInfo(1000, {{1, 11, 0, 0, 0}}));
    EXPECT_EQ(Figures::m_cachingInfo[0].bBytesPerCacheLine, 11);
    EXPECT_EQ(Figures::m_cachingInfo[2].bBytesPerCacheLine, 0);
}

// Cache lines from the available memory, the header and the bytes per line.
struct LineCase {
    const char* name;
    std::uint32_t available;
    std::uint16_t header;
    std::uint8_t bytesPerLine;
    // Expected (available - header) / bytesPerLine, capped at 512: (40000 - 8000) / 64 = 500,
    // while (1048576 - 1024) / 64 = 16368 becomes 512. A header of 8000 against 7999 bytes must
    // give 0 and not an unsigned wrap-around, and a line size of 0 must not reach the division.
    std::uint16_t lines;
};

void PrintTo(const LineCase& c, std::ostream* out) { *out << c.name; }

const LineCase LINE_CASES[] = {
    {"WhatTheMemoryAllows", 40000, 8000, 64, 500},
    {"AtMost512", 1048576, 1024, 64, 512},
    {"HeaderLargerThanTheMemory", 7999, 8000, 64, 0},
    {"HeaderEqualToTheMemory", 8000, 8000, 64, 0},
    {"NoBytesPerLine", 40000, 8000, 0, 0},
};

struct LineCount : Accounting, ::testing::WithParamInterface<LineCase> {};

TEST_P(LineCount, FollowsTheFigures)
{
    const LineCase& c = GetParam();
    take(ramInfo(c.available, {{1, c.bytesPerLine, c.header, 0, 0}}));
    EXPECT_EQ(Memory::getCachingLineCount(Memory::ALGORITHM_HASHING), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineCount, ::testing::ValuesIn(LINE_CASES),
                         [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

// Size units from the size bits.
struct UnitCase {
    const char* name;
    std::uint8_t bits;
    // Two to the power of bits, except at the ends: 0 bits give 0 and not 1, and 64, a shift too
    // wide for a 64-bit value, gives a fixed maximum.
    std::uint64_t unit;
};

void PrintTo(const UnitCase& c, std::ostream* out) { *out << c.name; }

const UnitCase UNIT_CASES[] = {
    {"NoBitsNoSize", 0, 0},
    {"OneBit", 1, 2},
    {"TwentyBits", 20, 1u << 20},
    {"SixtyThreeBits", 63, 1ULL << 63},
    {"SixtyFourBitsIsTheWidestSize", 64, 0x00FFFFFFFFFFFFFFULL},
    {"PastSixtyFourNoSize", 65, 0},
};

struct SizeUnits : Accounting, ::testing::WithParamInterface<UnitCase> {};

TEST_P(SizeUnits, OfCacheAndDataVolumes)
{
    const UnitCase& c = GetParam();
    take(ramInfo(40000, {{1, 64, 8000, c.bits, c.bits}}));
    EXPECT_EQ(Memory::getMaxCacheVolumeSizeUnit(Memory::ALGORITHM_HASHING), c.unit);
    EXPECT_EQ(Memory::getMaxDataVolumeSizeUnit(Memory::ALGORITHM_HASHING), c.unit);
}

INSTANTIATE_TEST_SUITE_P(Cases, SizeUnits, ::testing::ValuesIn(UNIT_CASES),
                         [](const ::testing::TestParamInfo<UnitCase>& info) { return std::string(info.param.name); });

TEST_F(Accounting, LargestSizesAreTheUnitTimesTheLines)
{
    // The memory gives (40000 - 8000) / 64 = 500 lines, so the data limit is 2^20 * 500 =
    // 524288000 and the cache limit 2^10 * 500 = 512000.
    take(ramInfo(40000, {{1, 64, 8000, 10, 20}}));
    EXPECT_EQ(Memory::getMaxDataVolumeSize(Memory::ALGORITHM_HASHING), 524288000u);
    EXPECT_EQ(Memory::getMaxCacheVolumeSize(Memory::ALGORITHM_HASHING), 512000u);
    EXPECT_EQ(Memory::getMaxDataVolumeSize(Memory::ALGORITHM_SIMPLE), 0u) << "no record for the algorithm";
}

TEST_F(Accounting, NothingIsCountedBeforeAnyRead)
{
    for (std::uint32_t algorithm = 1; algorithm <= 4; ++algorithm) {
        EXPECT_EQ(Memory::getCachingLineCount(algorithm), 0);
        EXPECT_EQ(Memory::getMaxCacheVolumeSize(algorithm), 0u);
        EXPECT_EQ(Memory::getMaxDataVolumeSize(algorithm), 0u);
    }
}

TEST(CachingAlgorithmSlot, CodesOneThreeAndFourHaveTheirOwnSlot)
{
    EXPECT_EQ(Memory::cachingAlgorithmSlot(1), 0u);
    EXPECT_EQ(Memory::cachingAlgorithmSlot(2), 1u);
    EXPECT_EQ(Memory::cachingAlgorithmSlot(3), 2u);
    EXPECT_EQ(Memory::cachingAlgorithmSlot(4), 3u);
    EXPECT_EQ(Memory::cachingAlgorithmSlot(0), 1u);
    EXPECT_EQ(Memory::cachingAlgorithmSlot(200), 1u);
}

struct ControllerRead : Accounting {
    CachingTree tree;
};

TEST_F(ControllerRead, AsksTheDevicesArrayControllerForItsReport)
{
    tree.answerRamInfo(ramInfo(40000, {{1, 64, 8000, 10, 20}}));
    // Starts from the caching array, not the controller, so the read has to find the controller
    // from a device below it.
    Memory::readCachingMemoryInfo(tree.cachingArray);
    EXPECT_EQ(Memory::getCachingLineCount(Memory::ALGORITHM_HASHING), 500);
    ASSERT_EQ(tree.cacheCommands().size(), 1u);
    EXPECT_EQ(tree.cacheCommands()[0], std::make_pair(CACHE_SENSE, RAM_INFO_ADDRESS));
}

// The figures are the controller's at hand: a controller whose report cannot be read has
// none, rather than those of the controller read before it.
TEST_F(ControllerRead, AFailedReadLeavesNoFiguresOfAnEarlierController)
{
    // Puts usable figures in place first; otherwise the zeros expected below would prove nothing
    // about the failed read.
    take(ramInfo(40000, {{1, 64, 8000, 10, 20}}));
    tree.failRamInfo();
    Memory::readCachingMemoryInfo(tree.controller);
    EXPECT_EQ(Memory::getCachingLineCount(Memory::ALGORITHM_HASHING), 0);
    EXPECT_EQ(Memory::getMaxDataVolumeSize(Memory::ALGORITHM_HASHING), 0u);
    EXPECT_EQ(Figures::m_cachingMemoryAvailable, 0u);
}

TEST_F(ControllerRead, ADeviceWithoutArrayControllerSendsNothingAndHasNoFigures)
{
    take(ramInfo(40000, {{1, 64, 8000, 10, 20}}));
    Memory::readCachingMemoryInfo(tree.root);
    EXPECT_TRUE(tree.stub.tolk.empty());
    EXPECT_EQ(Memory::getCachingLineCount(Memory::ALGORITHM_HASHING), 0);
}

TEST_F(ControllerRead, ASecondControllersReportReplacesTheFirsts)
{
    ReadsTest::ControllerTree other;
    tree.answerRamInfo(ramInfo(40000, {{1, 64, 8000, 10, 20}}));
    Memory::readCachingMemoryInfo(tree.controller);
    // Room for exactly 100 lines of 64 bytes after the header. A read skipped because figures were
    // already present would still show the first report's 500.
    tree.answerRamInfo(ramInfo(8000 + 64 * 100, {{1, 64, 8000, 10, 20}}));
    Memory::readCachingMemoryInfo(other.controller);
    EXPECT_EQ(Memory::getCachingLineCount(Memory::ALGORITHM_HASHING), 100);
}

} // namespace
