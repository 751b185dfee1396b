#include "transport/CacheKeys.h"
#include "transport/CacheStore.h"
#include "transport/HandleTree.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace CacheMod;

TolkCacheKey key(std::uint64_t opcode, std::uint64_t address, std::uint64_t driveField)
{
    TolkCacheKey made = 0;
    EXPECT_TRUE(makeTolkCacheKey(made, opcode, address, driveField));
    return made;
}

TEST(TolkCacheKey, PacksOpcodeAddressAndDriveFieldAndDecodesThem)
{
    const TolkCacheKey made = key(0x12, 0, 3);
    EXPECT_EQ(made, (3ULL << 40) + 0x12);
    EXPECT_EQ(tolkCacheKeyOpcode(made), 0x12);
    EXPECT_EQ(tolkCacheKeyAddress(made), 0U);
    EXPECT_EQ(tolkCacheKeyDriveField(made), 3);
    EXPECT_GT(made, key(0xE0, 5, 2));
    const TolkCacheKey full = key(0xAB, 0x89ABCDEF, 0xFFFF);
    EXPECT_EQ(tolkCacheKeyAddress(full), 0x89ABCDEFU);
    EXPECT_EQ(tolkCacheKeyDriveField(full), 0xFFFF);
}

struct ScsiKeyCase {
    std::vector<std::uint8_t> block;
    std::vector<std::uint8_t> expected; // the first bytes of the key; the rest are zero
};

void PrintTo(const ScsiKeyCase& c, std::ostream* out)
{
    *out << "block";
    for (const std::uint8_t byte : c.block)
        *out << " " << unsigned(byte);
}

class ScsiKey : public testing::TestWithParam<ScsiKeyCase> {};

TEST_P(ScsiKey, ClearsTheAllocationLengthBytesOfEachBlockLength)
{
    _SCSI_KEY made;
    const ScsiKeyCase& c = GetParam();
    ASSERT_TRUE(makeScsiCacheKey(made, c.block.data(), static_cast<std::uint8_t>(c.block.size())));
    _SCSI_KEY expected;
    std::copy(c.expected.begin(), c.expected.end(), expected.bytes.begin());
    EXPECT_EQ(made, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, ScsiKey,
    testing::Values(ScsiKeyCase{{0x12, 1, 0x83, 0, 0x60, 0}, {0x12, 1, 0x83, 0, 0, 0}},
                    ScsiKeyCase{{0x28, 0, 0, 0, 0x10, 0, 0, 0, 0x08, 0}, {0x28, 0, 0, 0, 0x10, 0, 0, 0, 0, 0}},
                    ScsiKeyCase{{0x28, 0, 0, 0, 0x10, 0, 0, 0x00, 0x40, 0}, {0x28, 0, 0, 0, 0x10, 0, 0, 0, 0, 0}},
                    ScsiKeyCase{{0xA0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0}, {0xA0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                    ScsiKeyCase{{0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0},
                                {0x9E, 0x10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
                    ScsiKeyCase{{0xC5, 7, 9}, {0xC5, 7, 9}}));

TEST(ScsiKeyOrder, BytesCompareAsUnsignedAndABlockOver16BytesIsNotKeyed)
{
    _SCSI_KEY low;
    _SCSI_KEY high;
    low.bytes[0] = 0x7F;
    high.bytes[0] = 0x80;
    EXPECT_LT(low, high);
    const std::vector<std::uint8_t> longBlock(17, 1);
    _SCSI_KEY untouched = high;
    EXPECT_FALSE(makeScsiCacheKey(untouched, longBlock.data(), 17));
    EXPECT_EQ(untouched, high);
}

TEST(CacheState, ACopyOwnsItsEntriesAndSnapshots)
{
    _CACHE_STATE source;
    source.cacheEnabled = true;
    source.tolkReadCache[key(0x11, 0, 0)].data = "abc";
    source.tolkReadSnapshots.push_front(source.tolkReadCache);
    source.tolkReadSnapshots.push_front(source.tolkReadCache);
    _CACHE_STATE copy = source;
    copy.tolkReadCache[key(0x11, 0, 0)].data[0] = 'x';
    copy.tolkReadSnapshots.front()[key(0x11, 0, 0)].data = "new";
    EXPECT_EQ(source.tolkReadCache[key(0x11, 0, 0)].data, "abc");
    EXPECT_EQ(source.tolkReadSnapshots.front()[key(0x11, 0, 0)].data, "abc");
    EXPECT_EQ(copy.tolkReadSnapshots.size(), 2U);
    EXPECT_TRUE(copy.cacheEnabled);
}

TEST(CacheState, ClearingEmptiesTheSixCachesAndKeepsFlagsAndSnapshots)
{
    _CACHE_STATE state;
    state.inheritsParent = true;
    state.imReadCache[-1].data = "";
    state.scsiWriteCache[_SCSI_KEY{}];
    state.tolkWriteCache[1];
    state.imReadSnapshots.emplace_front();
    EXPECT_EQ(state.entryCount(), 3U);
    EXPECT_EQ(state.heldWriteCount(), 2U);
    EXPECT_EQ(state.imReadCache.begin()->first, -1);
    state.clearCaches();
    EXPECT_EQ(state.entryCount(), 0U);
    EXPECT_TRUE(state.inheritsParent);
    EXPECT_EQ(state.imReadSnapshots.size(), 1U);
}

TEST(CacheStateMap, FindInsertsNothingAndTheSubscriptInsertsOnce)
{
    EXPECT_EQ(findCacheState(0xFEED), nullptr);
    _CACHE_STATE& inserted = cacheStateOf(0xFEED);
    EXPECT_FALSE(inserted.cacheEnabled);
    EXPECT_FALSE(inserted.inheritsParent);
    EXPECT_EQ(&cacheStateOf(0xFEED), &inserted);
    EXPECT_EQ(findCacheState(0xFEED), &inserted);
    cacheStore().states.erase(0xFEED);
}

TEST(HandleTree, IndexZeroStartsAListAnewAndTheLowestParentWins)
{
    HandleTree tree;
    tree.recordChild(5, 0x8000, 0, 9);
    EXPECT_FALSE(tree.parentOf(9).has_value());
    tree.addKey(5);
    tree.addKey(3);
    tree.recordChild(5, 0x8005, 0, 9);
    tree.recordChild(5, 0x8005, 1, 10);
    EXPECT_EQ(tree.parentOf(10), 5U);
    tree.recordChild(3, 0x8003, 0, 10);
    EXPECT_EQ(tree.parentOf(10), 3U);
    tree.recordChild(5, 0x8005, 0, 11);
    EXPECT_FALSE(tree.parentOf(9).has_value());
    EXPECT_EQ(tree.parentOf(11), 5U);
    tree.recordChild(5, 0x8005, 1, 11);
    std::vector<IMHandle> children;
    tree.forEachChild(5, [&](IMHandle child) { children.push_back(child); });
    EXPECT_EQ(children, (std::vector<IMHandle>{11, 11}));
}

} // namespace
