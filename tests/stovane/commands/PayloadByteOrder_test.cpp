/*
 * Checks the byte-swap helpers and the host-to-little-endian conversions against fixed values,
 * against their own double application, and against the bytes a converted value occupies in
 * memory.
 */
#include "commands/PayloadByteOrder.h"

#include <gtest/gtest.h>

namespace {

TEST(PayloadByteOrder, SwapsReverseTheBytesWithinTheirWidth)
{
    EXPECT_EQ(byteSwap16(0x1234), 0x3412);
    EXPECT_EQ(byteSwap16(0x00FF), 0xFF00) << "no sign extension";
    EXPECT_EQ(byteSwap32(0x12345678U), 0x78563412U);
    EXPECT_EQ(byteSwap64(0x0102030405060708ULL), 0x0807060504030201ULL);
    EXPECT_EQ(byteSwap64(0xFF00000000000000ULL), 0x00000000000000FFULL);
}

TEST(PayloadByteOrder, EachFunctionIsItsOwnInverse)
{
    for (std::uint64_t value : {0ULL, 1ULL, 0x8000000000000001ULL, 0x0123456789ABCDEFULL, ~0ULL}) {
        // The narrowing casts keep the low bits, so 0x0123456789ABCDEF is tried as 0xCDEF and as
        // 0x89ABCDEF in the narrower widths.
        const auto v16 = static_cast<std::uint16_t>(value);
        const auto v32 = static_cast<std::uint32_t>(value);
        EXPECT_EQ(byteSwap16(byteSwap16(v16)), v16);
        EXPECT_EQ(byteSwap32(byteSwap32(v32)), v32);
        EXPECT_EQ(byteSwap64(byteSwap64(value)), value);
        EXPECT_EQ(hostToLittleEndian16(hostToLittleEndian16(v16)), v16);
        EXPECT_EQ(hostToLittleEndian32(hostToLittleEndian32(v32)), v32);
        EXPECT_EQ(hostToLittleEndian64(hostToLittleEndian64(value)), value);
    }
}

// The conversion gives the value whose bytes in memory are the little-endian bytes.
TEST(PayloadByteOrder, ConversionsLayOutTheLeastSignificantByteFirst)
{
    const std::uint32_t stored = hostToLittleEndian32(0x11223344U);
    // Reading through a byte pointer shows storage order, so the expectation does not depend on
    // the host: 0x44 is the lowest byte of 0x11223344 and must sit at index 0.
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(&stored);
    EXPECT_EQ(bytes[0], 0x44);
    EXPECT_EQ(bytes[3], 0x11);
    const std::uint64_t wide = hostToLittleEndian64(0x0102030405060708ULL);
    EXPECT_EQ(reinterpret_cast<const std::uint8_t*>(&wide)[0], 0x08);
}

}  // namespace
