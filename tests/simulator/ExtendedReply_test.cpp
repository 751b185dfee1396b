#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "simulator/devices/controllers/ExtendedReply.h"

// How a reply lays its extended areas: only where the controller's limit passes the direct
// place, in the record's free bytes first, then past the record, each drive in every place
// that holds it.
namespace {

using Simulator::ExtendedReply;
using Simulator::MapIndex;
using Simulator::MapPlaces;
using Simulator::ModelLimits;

// A 64-byte record: the total length at 0; a bit map of physical drives with its location field
// at 4 (2 bytes), legacy place at 8 and direct place at 12; a table of logical drives, a word
// each directly (4 entries at 28) and 8 bytes each extended, its location field at 36 (4
// bytes); free bytes from 40 on.
struct Record {
    std::uint8_t bytes[64];
};
constexpr MapPlaces BITS{MapIndex::physicalDrive, 0, 0, 8, 4, 12, 16, 4, 2};
constexpr MapPlaces WORDS{MapIndex::logicalDrive, 2, 8, Simulator::NO_PLACE, 0, 28, 8, 36, 4};
constexpr std::uint32_t FREE_FROM = 40;

std::uint32_t at(const std::string& bytes, std::size_t offset, unsigned width)
{
    std::uint32_t value = 0;
    std::memcpy(&value, bytes.data() + offset, width);
    return value;
}

bool bit(const std::string& bytes, std::size_t map, unsigned n)
{
    return (static_cast<unsigned char>(bytes[map + n / 8]) >> (n % 8) & 1) != 0;
}

TEST(ExtendedReply, ControllersWithinTheDirectPlacesGetNoArea)
{
    ExtendedReply reply(Record{}, ModelLimits{128, 32}, FREE_FROM);
    reply.add(BITS);
    reply.add(WORDS);
    reply.setBit(BITS, 31);
    reply.setBit(BITS, 127);
    reply.setBit(BITS, 128);
    const std::string& bytes = reply.finish(0);
    EXPECT_EQ(bytes.size(), sizeof(Record));
    EXPECT_EQ(at(bytes, 0, 4), sizeof(Record));
    EXPECT_EQ(at(bytes, 4, 2), 0U);
    EXPECT_EQ(at(bytes, 36, 4), 0U);
    EXPECT_TRUE(bit(bytes, 8, 31)) << "the legacy place";
    EXPECT_TRUE(bit(bytes, 12, 31));
    EXPECT_TRUE(bit(bytes, 12, 127));
}

TEST(ExtendedReply, LargeControllersGetAlignedAreasPastTheRecord)
{
    ExtendedReply reply(Record{}, ModelLimits{256, 64}, FREE_FROM);
    reply.add(BITS);
    reply.add(WORDS);
    for (const unsigned n : {0U, 127U, 128U, 255U, 256U})
        reply.setBit(BITS, n);
    reply.setEntry(WORDS, 3, 0x1234567890ULL);
    reply.setEntry(WORDS, 63, 7);
    const std::string& bytes = reply.finish(0);
    // Bits: 32 bytes from 48 (40 rounded up to 16); words: 64 entries of 8 bytes from 80.
    EXPECT_EQ(at(bytes, 4, 2), 48U);
    EXPECT_EQ(at(bytes, 36, 4), 80U);
    EXPECT_EQ(bytes.size(), 80U + 64 * 8);
    EXPECT_EQ(at(bytes, 0, 4), bytes.size());
    for (const unsigned n : {0U, 127U, 128U, 255U})
        EXPECT_TRUE(bit(bytes, 48, n)) << n;
    EXPECT_TRUE(bit(bytes, 12, 0)) << "the direct place keeps the first 128 drives";
    EXPECT_TRUE(bit(bytes, 12, 127));
    EXPECT_EQ(bytes[48 + 32], 0) << "drive 256 is past the limit";
    EXPECT_EQ(at(bytes, 80 + 8 * 3, 4), 0x34567890U);
    EXPECT_EQ(at(bytes, 80 + 8 * 3 + 4, 4), 0x12U);
    EXPECT_EQ(at(bytes, 28 + 2 * 3, 2), 0x7890U) << "the direct place keeps its low bytes";
    EXPECT_EQ(at(bytes, 80 + 8 * 63, 4), 7U);
}

TEST(ExtendedReply, AMapWithoutADirectPlaceAlwaysHasItsArea)
{
    constexpr MapPlaces ONLY{MapIndex::physicalDrive, 0, 2, Simulator::NO_PLACE, 0, Simulator::NO_PLACE, 0, 36, 4};
    ExtendedReply reply(Record{}, ModelLimits{4, 32}, FREE_FROM);
    reply.add(ONLY);
    reply.setEntry(ONLY, 3, 0xABCD);
    const std::string& bytes = reply.finish(0);
    EXPECT_EQ(at(bytes, 36, 4), 48U);
    EXPECT_EQ(at(bytes, 48 + 6, 2), 0xABCDU);
    EXPECT_EQ(bytes.size(), sizeof(Record)) << "the area fits in the free bytes";
}

} // namespace
