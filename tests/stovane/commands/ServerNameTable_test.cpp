#include "commands/ServerNameTable.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

using ServerNameTable::Entries;

std::vector<std::uint8_t> withCount(std::uint16_t count)
{
    std::vector<std::uint8_t> table(ServerNameTable::TABLE_SIZE, 0);
    std::memcpy(table.data(), &count, sizeof count);
    return table;
}

std::string textAt(const std::vector<std::uint8_t>& table, std::size_t offset, std::size_t width)
{
    return std::string(reinterpret_cast<const char*>(&table[offset]), width);
}

TEST(ServerNameTableTest, ACountOfZeroYieldsNoEntriesWhateverTheBytesHold)
{
    std::vector<std::uint8_t> table = withCount(0);
    std::memcpy(&table[2], "STALE", 5);
    EXPECT_TRUE(ServerNameTable::read(table.data(), table.size(), true).empty());
}

TEST(ServerNameTableTest, AnIdentifierInByteFormReadsAsSixteenUpperCaseDigits)
{
    std::vector<std::uint8_t> table = withCount(1);
    const std::uint8_t id[] = {0x0A, 0x1B, 0x2C, 0x3D, 0x4E, 0x5F, 0x60, 0x71};
    std::memcpy(&table[2 + 16], id, sizeof id);
    std::memcpy(&table[2], "HOST", 4);
    const Entries entries = ServerNameTable::read(table.data(), table.size(), true);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].initiatorId, "0A1B2C3D4E5F6071");
    EXPECT_EQ(entries[0].connectionName, "HOST");
}

TEST(ServerNameTableTest, TextFieldsRoundTripUpToTheirSixteenCharacters)
{
    struct Case {
        const char* what;
        bool byteForm;
        const char* id;
        const char* name;
        const char* idRead;
        const char* nameRead;
    };
    const Case cases[] = {
        {"a name of exactly 16 characters fills its field", true, "500143800A1B2C3D", "ABCDEFGHIJKLMNOP", "500143800A1B2C3D",
         "ABCDEFGHIJKLMNOP"},
        {"a name of 17 characters is cut", true, "500143800A1B2C3D", "ABCDEFGHIJKLMNOPQ", "500143800A1B2C3D", "ABCDEFGHIJKLMNOP"},
        {"a lower-case identifier is kept as its bytes", true, "500143800a1b2c3d", "X", "500143800A1B2C3D", "X"},
        {"a text identifier", false, "HOSTPORT7", "DB", "HOSTPORT7", "DB"},
        {"a text identifier of 16 characters", false, "ABCDEFGHIJKLMNOP", "DB", "ABCDEFGHIJKLMNOP", "DB"},
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> table =
            ServerNameTable::write({{Common::string(c.id), Common::string(c.name)}}, c.byteForm);
        ASSERT_EQ(table.size(), ServerNameTable::TABLE_SIZE) << c.what;
        const Entries entries = ServerNameTable::read(table.data(), table.size(), c.byteForm);
        ASSERT_EQ(entries.size(), 1u) << c.what;
        EXPECT_EQ(entries[0].initiatorId, c.idRead) << c.what;
        EXPECT_EQ(entries[0].connectionName, c.nameRead) << c.what;
        EXPECT_EQ(table[2 + 32], 0) << c.what << ": nothing runs into the next entry";
    }
}

TEST(ServerNameTableTest, AShortNameIsFollowedByZeroBytes)
{
    const std::vector<std::uint8_t> table = ServerNameTable::write({{Common::string("0102030405060708"), Common::string("ABC")}}, true);
    EXPECT_EQ(textAt(table, 2, 16), std::string("ABC") + std::string(13, '\0'));
    EXPECT_EQ(table[2 + 16], 0x01);
    EXPECT_EQ(table[2 + 16 + 7], 0x08);
    EXPECT_EQ(textAt(table, 2 + 16 + 8, 8), std::string(8, '\0')) << "bytes 8 to 15 of a byte-form identifier stay zero";
}

Entries numbered(unsigned count)
{
    Entries entries;
    for (unsigned i = 0; i < count; ++i) {
        char id[17];
        std::snprintf(id, sizeof id, "%016X", i + 1);
        entries.push_back({Common::string(id), Common::string("N")});
    }
    return entries;
}

TEST(ServerNameTableTest, TheTableHoldsSixtyThreeEntriesAndNothingAfterThem)
{
    for (unsigned count : {63u, 64u}) {
        const std::vector<std::uint8_t> table = ServerNameTable::write(numbered(count), true);
        EXPECT_EQ(table[0] | table[1] << 8, 63) << count;
        EXPECT_EQ(table[2 + 62 * 32 + 16 + 7], 63) << count << ": the last entry written";
        for (std::size_t i = 2018; i < table.size(); ++i)
            ASSERT_EQ(table[i], 0) << count << ": byte " << i;
    }
}

TEST(ServerNameTableTest, ACountBeyondTheTableReadsOnlyTheEntriesItHolds)
{
    struct Case {
        std::uint16_t count;
        std::size_t size;
        std::size_t expected;
    };
    for (const Case& c : {Case{64, 2048, 63}, Case{0xFFFF, 2048, 63}, Case{10, 2 + 3 * 32 + 5, 3}, Case{5, 1, 0}}) {
        std::vector<std::uint8_t> table = withCount(c.count);
        table.resize(c.size);
        EXPECT_EQ(ServerNameTable::read(table.data(), table.size(), true).size(), c.expected) << c.count << " in " << c.size;
    }
}

} // namespace
