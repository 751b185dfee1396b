#include "common/BootUtils.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "FakeSystemEVLibrary.h"

namespace {

using Bytes = FakeSystemEVLibrary::Bytes;
using Common::BootUtils;

// One record as the table holds it: identifier big-endian, slot, bus, function, 1.
Bytes record(std::uint32_t identifier, std::uint8_t slot)
{
    return {static_cast<std::uint8_t>(identifier >> 24), static_cast<std::uint8_t>(identifier >> 16),
            static_cast<std::uint8_t>(identifier >> 8), static_cast<std::uint8_t>(identifier), slot, 0, 0, 1};
}

constexpr std::uint32_t markerIdentifier = 0x0E11FFFF;

Bytes table(std::initializer_list<std::uint8_t> slots)
{
    Bytes bytes;
    for (std::uint8_t slot : slots) {
        const Bytes one = slot == 0xEE ? record(markerIdentifier, 0) : record(0x1000 + slot, slot);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

Bytes fullTable()
{
    Bytes bytes;
    for (std::uint8_t slot = 0; slot < 32; ++slot) {
        const Bytes one = record(0x1000 + slot, slot);
        bytes.insert(bytes.end(), one.begin(), one.end());
    }
    return bytes;
}

class BootUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { reset(); }
    void TearDown() override { reset(); }

    static void reset()
    {
        std::fill(std::begin(BootUtils::m_records), std::end(BootUtils::m_records), 0);
        BootUtils::m_recordsLength = 0;
        BootUtils::m_bRecordsValid = false;
    }

    Bytes& variable() { return library.variables["TQHORD"]; }
    void setVariable(const Bytes& bytes) { library.variables["TQHORD"] = bytes; }

    FakeSystemEVLibrary library;
};

TEST_F(BootUtilsTest, UnreadableVariableGetsItsFirstRecord)
{
    EXPECT_EQ(BootUtils::findRecord(3, 0x12345678), -1);
    EXPECT_EQ(BootUtils::addRecord(0x12345678, 3, 0x40, 2), 0);
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].bytes, (Bytes{0x12, 0x34, 0x56, 0x78, 3, 0x40, 2, 1}));
    EXPECT_EQ(BootUtils::findRecord(3, 0x12345678), 0);
    EXPECT_TRUE(BootUtils::isFirstRecord(3, 0x12345678));
}

TEST_F(BootUtilsTest, TableWithFreePlacesIsNotFull)
{
    struct Case {
        const char* what;
        Bytes stored;
        std::uint16_t index;
        std::size_t writtenLength;
    };
    Bytes oneThenZeros = table({1});
    oneThenZeros.resize(256, 0);
    Bytes gap = table({1, 2, 3});
    std::fill(gap.begin() + 8, gap.begin() + 16, 0);
    Bytes allButLast;
    for (std::uint8_t slot = 1; slot <= 31; ++slot) {
        const Bytes one = record(0x1000 + slot, slot);
        allButLast.insert(allButLast.end(), one.begin(), one.end());
    }
    allButLast.resize(256, 0);
    const Case cases[] = {
        {"one record", table({1}), 1, 16},
        {"one record in a 256-byte variable", oneThenZeros, 1, 256},
        {"a free place between records", gap, 1, 24},
        {"31 records: the last place", allButLast, 31, 256},
    };
    for (const Case& c : cases) {
        reset();
        library.writes.clear();
        setVariable(c.stored);
        EXPECT_EQ(BootUtils::findRecord(9, 0x9999), -1) << c.what;
        EXPECT_EQ(BootUtils::addRecord(0x9999, 9, 0, 0), c.index) << c.what;
        ASSERT_EQ(library.writes.size(), 1u) << c.what;
        EXPECT_EQ(library.writes[0].bytes.size(), c.writtenLength) << c.what;
        EXPECT_EQ(BootUtils::findRecord(1, 0x1001), 0) << c.what;
        EXPECT_EQ(BootUtils::findRecord(9, 0x9999), c.index) << c.what;
    }
}

TEST_F(BootUtilsTest, FullTableAddsNothing)
{
    setVariable(fullTable());
    EXPECT_EQ(BootUtils::findRecord(99, 0x9999), -1);
    EXPECT_EQ(BootUtils::addRecord(0x9999, 99, 0, 0), BootUtils::noPlace);
    EXPECT_TRUE(library.writes.empty());
}

TEST_F(BootUtilsTest, FailedAddLeavesNoRecordBehind)
{
    library.writesFail = true;
    EXPECT_EQ(BootUtils::findRecord(3, 0x1234), -1);
    library.readsFail = true;
    EXPECT_EQ(BootUtils::addRecord(0x1234, 3, 0, 0), BootUtils::noPlace);
    EXPECT_EQ(BootUtils::findRecord(3, 0x1234), -1);
}

TEST_F(BootUtilsTest, FirstRecordIsNotRewritten)
{
    setVariable(table({1, 2}));
    EXPECT_TRUE(BootUtils::moveRecordToFirst(1, 0x1001));
    EXPECT_TRUE(library.writes.empty());
}

TEST_F(BootUtilsTest, UnknownRecordIsNotMoved)
{
    setVariable(table({1, 2}));
    EXPECT_FALSE(BootUtils::moveRecordToFirst(7, 0x1007));
    EXPECT_FALSE(BootUtils::isFirstRecord(7, 0x1007));
    EXPECT_TRUE(library.writes.empty());
}

TEST_F(BootUtilsTest, NoRecordsMeansNoFirstRecord)
{
    setVariable({});
    EXPECT_FALSE(BootUtils::isFirstRecord(0, 0));
}

struct MoveCase {
    const char* what;
    Bytes before;
    std::uint8_t moved;
    Bytes after;
};

void PrintTo(const MoveCase& c, std::ostream* out) { *out << c.what; }

class BootUtilsMoveTest : public BootUtilsTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(BootUtilsMoveTest, MovesTheRecordAndKeepsEveryOther)
{
    const MoveCase& c = GetParam();
    setVariable(c.before);
    const bool marker = c.moved == 0xEE;
    const std::uint32_t identifier = marker ? markerIdentifier : 0x1000u + c.moved;
    const std::uint8_t slot = marker ? 0 : c.moved;
    EXPECT_TRUE(BootUtils::moveRecordToFirst(slot, identifier));
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].bytes, c.after);
}

Bytes fullTableWithFirst(std::uint8_t first)
{
    Bytes bytes = record(0x1000 + first, first);
    const Bytes all = fullTable();
    for (std::uint8_t slot = 0; slot < 32; ++slot) {
        if (slot != first)
            bytes.insert(bytes.end(), all.begin() + slot * 8, all.begin() + slot * 8 + 8);
    }
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Orders, BootUtilsMoveTest,
    ::testing::Values(MoveCase{"third of four", table({1, 2, 3, 4}), 3, table({3, 1, 2, 4})},
                      MoveCase{"marker stays second", table({1, 0xEE, 3, 4}), 3, table({3, 0xEE, 1, 4})},
                      MoveCase{"marker itself, two records", table({1, 0xEE}), 0xEE, table({0xEE, 1})},
                      MoveCase{"last of a full table", fullTable(), 31, fullTableWithFirst(31)},
                      MoveCase{"second of a full table", fullTable(), 1, fullTableWithFirst(1)}));

// A variable longer than the table is read only as far as the table reaches.
TEST_F(BootUtilsTest, ALongerVariableIsReadOnlyToTheTablesEnd)
{
    Bytes bytes = fullTable();
    const Bytes extra = record(0x2000, 40);
    bytes.insert(bytes.end(), extra.begin(), extra.end());
    setVariable(bytes);
    EXPECT_EQ(BootUtils::findRecord(31, 0x1000 + 31), 31);
    EXPECT_EQ(BootUtils::findRecord(40, 0x2000), -1);
    EXPECT_EQ(library.largestReadLength, BootUtils::tableSize);
    EXPECT_EQ(BootUtils::m_recordsLength, BootUtils::tableSize);
}

TEST_F(BootUtilsTest, ShorterVariableGetsNoStaleBytes)
{
    setVariable(table({1, 2, 3, 4}));
    EXPECT_EQ(BootUtils::findRecord(4, 0x1004), 3);
    setVariable(table({1, 2}));
    BootUtils::m_bRecordsValid = false;
    EXPECT_TRUE(BootUtils::moveRecordToFirst(2, 0x1002));
    ASSERT_EQ(library.writes.size(), 1u);
    EXPECT_EQ(library.writes[0].bytes, table({2, 1}));
}

TEST_F(BootUtilsTest, FailedMoveReportsFailureAndKeepsTheOrder)
{
    setVariable(table({1, 2, 3}));
    library.writesFail = true;
    EXPECT_EQ(BootUtils::findRecord(3, 0x1003), 2);
    library.readsFail = true;
    EXPECT_FALSE(BootUtils::moveRecordToFirst(3, 0x1003));
    EXPECT_EQ(BootUtils::findRecord(3, 0x1003), 2);
    EXPECT_TRUE(BootUtils::isFirstRecord(1, 0x1001));
}

TEST_F(BootUtilsTest, SaveWritesTheCopyAndReloads)
{
    setVariable(table({1, 2}));
    BootUtils::loadRecords();
    BootUtils::bringRecordToFront(1);
    EXPECT_TRUE(BootUtils::saveRecords());
    EXPECT_EQ(variable(), table({2, 1}));
    EXPECT_TRUE(BootUtils::isFirstRecord(2, 0x1002));
}

} // namespace
