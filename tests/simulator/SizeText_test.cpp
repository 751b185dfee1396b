/*
 * Checks the conversion between size texts and byte counts in both directions. A table of texts
 * pins which ones parseSize turns into a number and which it rejects with an empty optional. The
 * second test sends byte counts through formatSize and back into parseSize.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "simulator/machine/SizeText.h"

namespace {

struct SizeCase {
    const char* text;
    std::optional<std::uint64_t> bytes;
};

TEST(SizeTextTest, SizesReadInTheirUnitsAndRefuseWhatDoesNotFit)
{
    // The edge is 2^64 - 1 bytes: 16777215.5 TiB is 16777215 * 2^40 plus 2^39 and fits, while
    // 16777216 TiB is exactly 2^64 and gives no value. Fractions count to the byte, so
    // 18446744073709551.615 KB is UINT64_MAX and .616 is one too many. A part of a byte is
    // dropped: 1.000001 KB is 1000.001 bytes and reads as 1000.
    const SizeCase cases[] = {
        {"300 GB", 300000000000ULL},
        {"1.2 TB", 1200000000000ULL},
        {"256 KiB", 262144ULL},
        {"512B", 512ULL},
        {"18446744073709551615 B", UINT64_MAX},
        {"16777215.5 TiB", (16777215ULL << 40) + (1ULL << 39)},
        {"18446744073709551616 B", std::nullopt},
        {"16777216 TiB", std::nullopt},
        {"18446744073709551.615 KB", UINT64_MAX},
        {"18446744073709552 KB", std::nullopt},
        {"18446744073709551.616 KB", std::nullopt},
        {"300 gb", std::nullopt},
        {"300", std::nullopt},
        {"1.2345678 GB", std::nullopt},
        {"1.000001 KB", 1000ULL},
        {"0.5KiB", 512ULL},
        {"0 B", 0ULL},
        {"123456789012345678901 B", std::nullopt},
        {"1. GB", std::nullopt},
        {".5 GB", std::nullopt},
        {"1.5  GB", std::nullopt},
        {" 300 GB", std::nullopt},
        {"300 GB ", std::nullopt},
        {"300 G", std::nullopt},
        {"300 GiBB", std::nullopt},
        {"300 iB", std::nullopt},
        {"300 -GB", std::nullopt},
        {"+300 GB", std::nullopt},
        {"", std::nullopt},
        {"GB", std::nullopt},
    };
    for (const SizeCase& item : cases) {
        EXPECT_EQ(Simulator::parseSize(item.text), item.bytes) << item.text;
    }
}

// A machine file is written back with these texts: each must read as the size it was written
// from, also for sizes of more than fifteen digits in bytes (5570.566 TiB, found by fuzzing).
TEST(SizeTextTest, EveryWrittenSizeReadsBack)
{
    // The dereference needs parseSize to accept 5570.566 TiB; its result has sixteen digits in
    // bytes.
    const std::uint64_t sizes[] = {0, 1, 512, 300000000000ULL, 1200000000000ULL,
                                   *Simulator::parseSize("5570.566 TiB"), UINT64_MAX};
    for (const std::uint64_t bytes : sizes) {
        EXPECT_EQ(Simulator::parseSize(Simulator::formatSize(bytes)), bytes) << Simulator::formatSize(bytes);
    }
}

} // namespace
