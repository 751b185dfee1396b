#include <gtest/gtest.h>

#include <cstring>

#include "schema/SWVRLogicalDrive.h"
#include "tests/stovane/schema/LogicalDriveTestTree.h"

namespace {

using namespace LogicalDriveTest;
namespace DriveNames = Interface::StorageMod::LogicalDrive;

constexpr std::uint16_t DRIVE = 4;

CommandBuffer header()
{
    CommandBuffer bytes(512, 0x5A);
    std::memcpy(bytes.data(), "HBlk", 4);
    return bytes;
}

std::vector<std::uint32_t> candidates(std::uint32_t capacity)
{
    std::vector<std::uint32_t> blocks;
    for (std::uint32_t index = 0; index < 8; ++index)
        blocks.push_back(SWVRLogicalDrive::getCandidateBlock(capacity, index));
    return blocks;
}

TEST(SWVRGeometry, CandidateBlocksFollowTheDivisorTable)
{
    struct Case {
        std::uint32_t capacity;
        std::vector<std::uint32_t> expected;
    };
    const Case cases[] = {
        {62 * 16065, {865, 465, 265, 165, 3259, 1663, 0, 0}},
        {488 * 2048, {867, 467, 267, 167, 3269, 1667, 0, 0}},
        {14336, {77, 71, 69, 67, 111, 89, 0, 0}},
        {100, {0, 0, 0, 0, 0, 0, 0, 0}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(candidates(c.capacity), c.expected) << c.capacity;
}

class SWVRTest : public ::testing::Test {
protected:
    SWVRTest()
    {
        auto array = tree.addArray("A1");
        drive = tree.addDrive(*array, DRIVE);
    }

    void useable(const char* blocks) { publish(*drive, DriveNames::ATTR_NAME_USEABLE_BLOCKS, blocks); }
    CommandBuffer& stored(std::uint32_t block) { return tree.channel().blocks[{DRIVE, block}]; }
    std::vector<std::uint32_t> addresses(std::uint8_t opcode) const
    {
        std::vector<std::uint32_t> blocks;
        for (const auto& sent : tree.controller->sentWith(opcode))
            blocks.push_back(sent.request.addressWord);
        return blocks;
    }
    void clear()
    {
        Schema::LogicalDriveBlockAccess access(*drive, *drive);
        SWVRLogicalDrive(drive.get(), &access).clearMetadata();
    }

    Tree tree;
    Common::shared_ptr<Node> drive;
};

TEST_F(SWVRTest, CapacitiesCutTheUseableBlocks)
{
    useable("1000000");
    Schema::LogicalDriveBlockAccess access(*drive, *drive);
    SWVRLogicalDrive swvr(drive.get(), &access);
    EXPECT_EQ(swvr.getWin2KDiskCapacity(), 62u * 16065u);
    EXPECT_EQ(swvr.getNTDiskCapacity(), 488u * 2048u);
}

TEST_F(SWVRTest, FixedHeadersAreRewrittenWithoutTheComputedSearch)
{
    useable("1000000");
    stored(1) = header();
    stored(2) = header();
    clear();
    for (std::uint32_t block : {1u, 2u}) {
        CommandBuffer expected = header();
        std::memcpy(expected.data(), "DBlk", 5);
        EXPECT_EQ(stored(block), expected) << block;
    }
    EXPECT_EQ(addresses(READ_BLOCK), (std::vector<std::uint32_t>{1, 2, 1, 2}));
}

TEST_F(SWVRTest, TheComputedSearchReadsEveryCandidateAndTheBlockAfterIt)
{
    useable("1000000");
    clear();
    const std::vector<std::uint32_t> expected{1,    2,    865, 866, 465, 466, 265, 266, 165, 166, 3259, 3260, 1663, 1664,
                                              867, 868, 467, 468, 267, 268, 167, 168, 3269, 3270, 1667, 1668};
    EXPECT_EQ(addresses(READ_BLOCK), expected);
    EXPECT_TRUE(addresses(WRITE_BLOCK).empty());
}

TEST_F(SWVRTest, AHeaderAfterTheCandidateIsTheOneRewritten)
{
    useable("1000000");
    stored(466) = header();
    clear();
    EXPECT_EQ(addresses(WRITE_BLOCK), (std::vector<std::uint32_t>{466}));
    EXPECT_EQ(std::memcmp(stored(466).data(), "DBlk", 5), 0);
}

TEST_F(SWVRTest, WithoutASizeOnlyTheFixedBlocksAreRead)
{
    clear();
    EXPECT_EQ(addresses(READ_BLOCK), (std::vector<std::uint32_t>{1, 2}));
}

TEST_F(SWVRTest, ABlockCountsAsAHeaderOnlyWithTheWholeSignature)
{
    CommandBuffer almost = header();
    almost[3] = 'K';
    stored(1) = almost;
    clear();
    EXPECT_TRUE(addresses(WRITE_BLOCK).empty());
}

// Without a drive the capacities are 0, so only the fixed blocks can be looked at.
TEST_F(SWVRTest, WithoutADriveOnlyTheFixedBlocksAreRead)
{
    useable("1000000");
    Schema::LogicalDriveBlockAccess access(*drive, *drive);
    SWVRLogicalDrive swvr(nullptr, &access);
    EXPECT_EQ(swvr.getWin2KDiskCapacity(), 0u);
    EXPECT_EQ(swvr.getNTDiskCapacity(), 0u);
    swvr.clearMetadata();
    EXPECT_EQ(addresses(READ_BLOCK), (std::vector<std::uint32_t>{1, 2}));
}

TEST(SWVRWithoutDrive, DoesNothing)
{
    SWVRLogicalDrive swvr(nullptr, nullptr);
    SWVRLogicalDrive::HeaderLocations locations{};
    EXPECT_FALSE(swvr.findHeaders(locations));
    EXPECT_EQ(locations, SWVRLogicalDrive::HeaderLocations{});
    EXPECT_FALSE(swvr.hasHeaderAt(1));
    EXPECT_EQ(swvr.getWin2KDiskCapacity(), 0u);
    EXPECT_EQ(swvr.getNTDiskCapacity(), 0u);
    swvr.clearMetadata();
}

}  // namespace
