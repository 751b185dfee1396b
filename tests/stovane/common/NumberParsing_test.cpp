#include "common/NumberParsing.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using Common::string;

struct DecimalCase {
    const char* text;
    std::uint8_t byte;
    std::uint32_t word;
};

TEST(ParseNumberTest, ReadsDigitsAfterWhiteSpaceAndSignAndHoldsTooLargeNumbersAtTheLargest)
{
    const DecimalCase cases[] = {
        {"  42abc", 42, 42},
        {"\t\n\v\f\r7", 7, 7},
        {"+42", 42, 42},
        {"300", 255, 300},
        {"255", 255, 255},
        {"-1", 255, 0xFFFFFFFFu},
        {"-42", 214, 0xFFFFFFFFu - 41},
        {"", 0, 0},
        {"x7", 0, 0},
        {"- 42", 0, 0},
        {"4294967295", 255, 0xFFFFFFFFu},
        {"4294967296", 255, 0xFFFFFFFFu},
        {"4294967297", 255, 0xFFFFFFFFu},
        {"-4294967297", 255, 0xFFFFFFFFu},
        {"99999999999999999999999", 255, 0xFFFFFFFFu},
    };
    for (const DecimalCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Common::toNumber<unsigned char>(string(c.text)), c.byte);
        EXPECT_EQ(Common::toNumber<std::uint32_t>(string(c.text)), c.word);
    }
}

TEST(ParseNumberTest, CoversEveryWidth)
{
    EXPECT_EQ(Common::toNumber<unsigned short>(string("65537")), 65535u);
    EXPECT_EQ(Common::toNumber<unsigned int>(string("-1")), std::numeric_limits<unsigned int>::max());
    EXPECT_EQ(Common::toNumber<unsigned long long>(string("18446744073709551615")),
              std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(Common::toNumber<unsigned long long>(string("18446744073709551616")),
              std::numeric_limits<unsigned long long>::max());
    EXPECT_EQ(Common::toNumber<unsigned long long>(string("18446744073709551626")),
              std::numeric_limits<unsigned long long>::max());
}

TEST(ParseNumberTest, StopsAtAnEmbeddedNul)
{
    std::uint32_t value = 99;
    Common::parseNumber(value, string("12\0" "34", 5));
    EXPECT_EQ(value, 12u);
}

struct HexCase {
    const char* text;
    int result;
    std::uint32_t value;
};

TEST(ParseHexTest, ReportsEmptyTooLongAndNonDigitTexts)
{
    constexpr std::uint32_t untouched = 0xDEADBEEF;
    const HexCase cases[] = {
        {"", Common::HEX_EMPTY, untouched},
        {"123456789", Common::HEX_TOO_LONG, untouched},
        {"1F", Common::HEX_PARSED, 31},
        {"fF", Common::HEX_PARSED, 255},
        {"FFFFFFFF", Common::HEX_PARSED, 0xFFFFFFFFu},
        {"0aBc", Common::HEX_PARSED, 0xABC},
        {"1G", Common::HEX_NOT_A_DIGIT, 0},
        {"G12", Common::HEX_NOT_A_DIGIT, 0x12},
        {"12 ", Common::HEX_NOT_A_DIGIT, 0},
    };
    for (const HexCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t value = untouched;
        EXPECT_EQ(Common::parseHex(string(c.text), value), c.result);
        EXPECT_EQ(value, c.value);
    }
}

TEST(HexBytesTest, ReadsPairsWithoutCheckingDigits)
{
    EXPECT_EQ(Common::hexByteValue(string("41")), 0x41);
    EXPECT_EQ(Common::hexByteValue(string("ff")), 0xFF);
    EXPECT_EQ(Common::hexByteValue(string("G0")), 0x00);  // G counts as 16: 16 * 16 wraps to 0.
    EXPECT_EQ(Common::hexByteValue(string("A")), 0xA0);
    EXPECT_EQ(Common::hexByteValue(string("")), 0x00);
}

TEST(HexBytesTest, TextOfPairsBecomesItsBytesZeroBytesIncluded)
{
    const string bytes = Common::hexToBinaryString(string("00ff41"));
    ASSERT_EQ(bytes.size(), 3u);
    EXPECT_EQ(std::string(bytes.view()), std::string("\x00\xff\x41", 3));
    EXPECT_EQ(Common::hexToBinaryString(string("")).size(), 0u);
}

} // namespace
