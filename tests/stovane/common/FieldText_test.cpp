#include "common/FieldText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

namespace {

std::string text(const Common::string& value)
{
    return std::string(value.view());
}

struct VersionCase {
    std::array<std::uint8_t, 4> field;
    const char* expected;
};

TEST(FieldTextTest, VersionKeepsDigitsAndDotsOnly)
{
    const VersionCase cases[] = {
        {{'1', '.', '5', '0'}, "1.50"},
        {{'1', '.', '5', ' '}, "1.5"},
        {{0, 'v', '2', 0}, "2"},
        {{' ', ' ', ' ', ' '}, ""},
    };
    for (const VersionCase& c : cases) {
        EXPECT_EQ(text(Common::asciiVersionToString(c.field)), c.expected);
    }
}

TEST(FieldTextTest, DatePadsMonthAndDayToTwoDigits)
{
    const std::array<std::uint8_t, 4> record = {0x07, 0xDB, 3, 7};
    EXPECT_EQ(text(Common::dateToString(record)), "2011-03-07");
    EXPECT_EQ(text(Common::dateToString(std::uint32_t{2011u << 16 | 12u << 8 | 31u})), "2011-12-31");
    EXPECT_EQ(text(Common::dateToString(std::uint32_t{1999u << 16 | 10u << 8 | 9u})), "1999-10-09");
}

TEST(FieldTextTest, DottedQuadFormatsBytesInMemoryOrder)
{
    const std::array<std::uint8_t, 4> bytes = {192, 168, 1, 255};
    EXPECT_EQ(text(Common::dottedQuadToString(bytes)), "192.168.1.255");
    std::uint32_t address = 0;
    std::memcpy(&address, bytes.data(), sizeof address);
    EXPECT_EQ(text(Common::dottedQuadToString(address)), "192.168.1.255");
}

struct QuadCase {
    const char* text;
    bool valid;
    std::array<std::uint8_t, 4> bytes;
};

TEST(FieldTextTest, ParsesDottedQuadsOfBytes)
{
    const QuadCase cases[] = {
        {"192.168.1.20", true, {192, 168, 1, 20}},
        {" 10. 0.0.1 trailing", true, {10, 0, 0, 1}},
        {"10.0.0.256", false, {10, 0, 0, 0}},
        {"10.0.0", false, {10, 0, 0, 0}},
        {"-1.0.0.0", false, {255, 0, 0, 0}},
        {"10 .0.0.1", false, {10, 0, 0, 0}},
        {"99999999999.0.0.1", false, {0xFF, 0, 0, 1}},
        {"255.255.255.255", true, {255, 255, 255, 255}},
        {"0.0.0.0", true, {0, 0, 0, 0}},
        {"0.0.0.255", true, {0, 0, 0, 255}},
        {"0.0.0.-0", true, {0, 0, 0, 0}},
        {"4294967296.0.0.1", false, {0xFF, 0, 0, 1}},
        {"99999999999999999999999.0.0.1", false, {0xFF, 0, 0, 1}},
        {"-2147483649.0.0.1", false, {0, 0, 0, 1}},
        {"", false, {0, 0, 0, 0}},
    };
    for (const QuadCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::array<std::uint8_t, 4> bytes = {9, 9, 9, 9};
        EXPECT_EQ(Common::parseDottedQuad(bytes, Common::string(c.text)), c.valid);
        EXPECT_EQ(bytes, c.bytes);
    }
}

TEST(FieldTextTest, ColonHexAndZeroTriple)
{
    const std::array<std::uint8_t, 6> mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};
    EXPECT_EQ(text(Common::bytesToColonHexText(mac)), "00:1A:2B:3C:4D:5E");
    EXPECT_EQ(text(Common::zeroTripleText()), "0:0:0");
}

} // namespace
