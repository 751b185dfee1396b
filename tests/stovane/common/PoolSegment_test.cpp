#include "common/PoolSegment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Common::PoolSegment;
using FreeList = std::vector<std::pair<unsigned, unsigned>>;

const FreeList FRESH = {{PoolSegment::SIZE, 0}};

class PoolSegmentTest : public ::testing::Test {
protected:
    PoolSegmentTest() { segment.format(base()); }

    unsigned char* base() { return memory.data(); }

    FreeList freeList() const
    {
        FreeList blocks;
        segment.forEachFree([&](std::uint16_t size, std::uint16_t next) { blocks.emplace_back(size, next); });
        return blocks;
    }

    static unsigned header(const unsigned char* block)
    {
        std::uint16_t value;
        std::memcpy(&value, block, sizeof value);
        return value;
    }

    std::vector<unsigned char> memory = std::vector<unsigned char>(PoolSegment::SIZE, 0xAB);
    PoolSegment segment;
};

TEST_F(PoolSegmentTest, FreshSegmentIsOneWholeFreeBlock)
{
    EXPECT_EQ(freeList(), FRESH);
    EXPECT_EQ(segment.freeCount, 1);
    EXPECT_EQ(segment.firstFree, base());
}

TEST_F(PoolSegmentTest, ExactFitOfWholeSegmentEmptiesTheFreeList)
{
    EXPECT_EQ(segment.take(PoolSegment::SIZE), base());
    EXPECT_EQ(segment.freeCount, 0);
    EXPECT_EQ(segment.firstFree, nullptr);
    EXPECT_EQ(segment.take(4), nullptr);
    EXPECT_EQ(header(base()), PoolSegment::SIZE - 2);
}

TEST_F(PoolSegmentTest, SplitKeepsTheRestInPlaceAndTheCount)
{
    unsigned char* first = segment.take(10);
    unsigned char* second = segment.take(6);
    EXPECT_EQ(first, base());
    EXPECT_EQ(second, base() + 10);
    EXPECT_EQ(header(first), 8u);
    EXPECT_EQ(header(second), 4u);
    EXPECT_EQ(freeList(), (FreeList{{PoolSegment::SIZE - 16, 0}}));
    EXPECT_EQ(segment.freeCount, 1);
}

TEST_F(PoolSegmentTest, TakenBlocksAreClearedEvenAfterUse)
{
    unsigned char* block = segment.take(40);
    std::memset(block + 2, 0x5A, 38);
    ASSERT_TRUE(segment.give(base(), block));
    block = segment.take(40);
    for (int i = 2; i < 40; ++i)
        ASSERT_EQ(block[i], 0) << "byte " << i;
}

// A free block of need + 1 to + 3 bytes cannot be split (the rest would be smaller than a
// block), so the search moves on to the next block.
struct FitCase {
    unsigned extra;
    bool takesFirstBlock;
};

void PrintTo(const FitCase& fit, std::ostream* out)
{
    *out << "need + " << fit.extra;
}

class PoolSegmentFitTest : public PoolSegmentTest, public ::testing::WithParamInterface<FitCase> {};

TEST_P(PoolSegmentFitTest, BlockTooSmallToSplitIsSkipped)
{
    constexpr unsigned need = 20;
    const FitCase fit = GetParam();
    unsigned char* hole = segment.take(need + fit.extra);
    ASSERT_NE(segment.take(8), nullptr);
    ASSERT_TRUE(segment.give(base(), hole));
    ASSERT_EQ(segment.freeCount, 2);

    unsigned char* taken = segment.take(need);
    EXPECT_EQ(taken == hole, fit.takesFirstBlock);
}

INSTANTIATE_TEST_SUITE_P(Remainders, PoolSegmentFitTest,
                         ::testing::Values(FitCase{0, true}, FitCase{1, false}, FitCase{2, false}, FitCase{3, false},
                                           FitCase{4, true}),
                         [](const ::testing::TestParamInfo<FitCase>& info) { return "Extra" + std::to_string(info.param.extra); });

TEST_F(PoolSegmentTest, FreeingTwoBlocksInEitherOrderRestoresTheSegment)
{
    for (bool firstFirst : {true, false}) {
        unsigned char* first = segment.take(30);
        unsigned char* second = segment.take(50);
        ASSERT_TRUE(segment.give(base(), firstFirst ? first : second));
        ASSERT_TRUE(segment.give(base(), firstFirst ? second : first));
        EXPECT_EQ(freeList(), FRESH) << "first freed first: " << firstFirst;
        EXPECT_EQ(segment.freeCount, 1);
    }
}

TEST_F(PoolSegmentTest, MiddleBlockStaysAloneUntilItsNeighboursAreFreed)
{
    unsigned char* left = segment.take(10);
    unsigned char* a = segment.take(12);
    unsigned char* b = segment.take(14);
    unsigned char* c = segment.take(16);
    unsigned char* right = segment.take(18);
    const unsigned rest = PoolSegment::SIZE - 70;

    ASSERT_TRUE(segment.give(base(), b));
    EXPECT_EQ(freeList(), (FreeList{{14, 48}, {rest, 0}}));
    ASSERT_TRUE(segment.give(base(), a));
    EXPECT_EQ(freeList(), (FreeList{{26, 60}, {rest, 0}}));
    ASSERT_TRUE(segment.give(base(), c));
    EXPECT_EQ(freeList(), (FreeList{{42, 60}, {rest, 0}}));
    EXPECT_EQ(segment.freeCount, 2);

    ASSERT_TRUE(segment.give(base(), left));
    ASSERT_TRUE(segment.give(base(), right));
    EXPECT_EQ(freeList(), FRESH);
    EXPECT_EQ(segment.freeCount, 1);
}

TEST_F(PoolSegmentTest, TakingFromTheMiddleOfTheListKeepsItLinked)
{
    unsigned char* blocks[5];
    for (unsigned char*& block : blocks)
        block = segment.take(20);
    ASSERT_TRUE(segment.give(base(), blocks[1]));
    ASSERT_TRUE(segment.give(base(), blocks[3]));
    const unsigned rest = PoolSegment::SIZE - 100;
    ASSERT_EQ(freeList(), (FreeList{{20, 40}, {20, 40}, {rest, 0}}));

    EXPECT_EQ(segment.take(8), blocks[1]);
    EXPECT_EQ(freeList(), (FreeList{{12, 32}, {20, 40}, {rest, 0}}));
    EXPECT_EQ(segment.take(20), blocks[3]);
    EXPECT_EQ(freeList(), (FreeList{{12, 72}, {rest, 0}}));
    EXPECT_EQ(segment.freeCount, 2);
}

TEST_F(PoolSegmentTest, ReleaseOfAFreeOrForeignBlockIsIgnored)
{
    unsigned char* block = segment.take(20);
    ASSERT_NE(segment.take(20), nullptr);
    ASSERT_TRUE(segment.give(base(), block));
    const FreeList before = freeList();

    EXPECT_FALSE(segment.give(base(), block));
    EXPECT_FALSE(segment.give(base(), base() + PoolSegment::SIZE));
    unsigned char outside[8] = {};
    EXPECT_FALSE(segment.give(base(), outside));
    EXPECT_EQ(freeList(), before);
    EXPECT_EQ(segment.freeCount, 2);
}

TEST_F(PoolSegmentTest, BlockWhoseHeaderRunsPastTheSegmentIsIgnored)
{
    unsigned char* last = base() + PoolSegment::SIZE - 8;
    ASSERT_NE(segment.take(PoolSegment::SIZE - 8), nullptr);
    ASSERT_EQ(segment.take(8), last);
    last[0] = 0xFF;
    last[1] = 0x00;
    EXPECT_FALSE(segment.give(base(), last));
    EXPECT_EQ(segment.freeCount, 0);
}

} // namespace
