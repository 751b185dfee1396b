#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "operations/control/SerialOutputRing.h"

// The header checks and the reassembly of the serial output ring.
namespace {

using Operations::SerialOutputHeader;

// A buffer in host order: the header words and the ring text after byte 1024.
std::vector<std::uint8_t> buffer(std::uint32_t length, std::uint32_t wrapped, std::uint32_t split, const std::string& ring,
                                 std::size_t size = 0)
{
    std::vector<std::uint8_t> bytes(size != 0 ? size : std::max<std::size_t>(length, 12), 0);
    const std::uint32_t words[] = {2, 0xA5A55A5A, length, wrapped, split, 1, 0x1234};
    std::memcpy(bytes.data(), words, std::min(sizeof words, bytes.size()));
    if (bytes.size() >= 1024)
        std::memcpy(bytes.data() + 1024, ring.data(), std::min(ring.size(), bytes.size() - 1024));
    return bytes;
}

TEST(SerialOutputRing, ReassemblesTheTextInTheOrderItWasWritten)
{
    struct Case {
        const char* name;
        std::uint32_t wrapped;
        std::uint32_t split;
        std::string ring;
        std::string text;
    };
    const Case cases[] = {
        {"not wrapped", 0, 5, std::string("boot\nxyz", 8), "boot\n"},
        {"wrapped", 1, 3, std::string("ab\ncd\nef\ngh!", 12), std::string("ef\ngh!ab\n")},
        {"wrapped at a newline", 1, 2, std::string("ab\ncd\n", 6), std::string("cd\nab")},
        {"empty", 0, 0, std::string("abc", 3), ""},
        {"wrapped without a newline after the split", 1, 4, std::string("abc\ndefgh", 9), "abc\n"},
        {"NUL bytes stay", 0, 4, std::string("a\0b\0", 4), std::string("a\0b\0", 4)},
        {"split at the ring's end", 1, 6, std::string("ab\ncd\n", 6), "ab\ncd\n"},
    };
    for (const Case& c : cases) {
        const auto bytes = buffer(static_cast<std::uint32_t>(1024 + c.ring.size()), c.wrapped, c.split, c.ring);
        const auto header = Operations::readSerialOutputHeader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        ASSERT_TRUE(header) << c.name;
        EXPECT_EQ(Operations::reassembleSerialOutput(bytes.data(), *header), c.text) << c.name;
    }
}

TEST(SerialOutputRing, HeadersThatBreakTheRingsRulesAreRefused)
{
    struct Case {
        const char* name;
        std::uint32_t length;
        std::uint32_t split;
        std::size_t size;
        bool kept;
    };
    const Case cases[] = {
        {"header alone", 1024, 0, 1024, true},
        {"length below the header", 1000, 0, 1000, false},
        {"length of a short buffer", 12, 0, 12, false},
        {"length at the 24-bit limit", 0x1000000, 0, 2048, false},
        {"length past the buffer", 4096, 0, 2048, false},
        {"split past the ring", 2048, 1025, 2048, false},
        {"split at the ring's end", 2048, 1024, 2048, true},
    };
    for (const Case& c : cases) {
        const auto bytes = buffer(c.length, 0, c.split, "", c.size);
        const auto header = Operations::readSerialOutputHeader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
        EXPECT_EQ(header.has_value(), c.kept) << c.name;
    }
    const std::uint8_t few[8] = {};
    EXPECT_FALSE(Operations::readSerialOutputHeader(few, sizeof few));
    EXPECT_FALSE(Operations::readSerialOutputHeader(nullptr, 0));
}

TEST(SerialOutputRing, HeaderWordsAreReadInTheirOrder)
{
    const auto bytes = buffer(1030, 1, 2, "abcdef");
    const auto header = Operations::readSerialOutputHeader(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->version, 2u);
    EXPECT_EQ(header->signature, 0xA5A55A5Au);
    EXPECT_EQ(header->length, 1030u);
    EXPECT_EQ(header->wrapped, 1u);
    EXPECT_EQ(header->splitOffset, 2u);
    EXPECT_EQ(header->lockupValid, 1u);
    EXPECT_EQ(header->lockupCode, 0x1234u);
}

} // namespace
