#include "common/GlobalStaticAllocator.h"

#include "support/RecordingOutputStream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <algorithm>
#include <cstring>
#include <functional>
#include <utility>
#include <string>
#include <thread>
#include <vector>

namespace {

using Common::GlobalStaticAllocator;
using Common::PoolSegment;

struct Pooled : public GlobalStaticAllocator {
    std::uint64_t values[6];
};

struct Huge : public GlobalStaticAllocator {
    unsigned char bytes[70000];
};

bool inPool(const void* memory)
{
    const auto address = reinterpret_cast<std::uintptr_t>(memory);
    const auto start = reinterpret_cast<std::uintptr_t>(GlobalStaticAllocator::sm_pMemoryPool);
    return address >= start && address < start + GlobalStaticAllocator::POOL_SIZE;
}

std::uint32_t segmentOf(const void* memory)
{
    return static_cast<std::uint32_t>((static_cast<const unsigned char*>(memory) - GlobalStaticAllocator::sm_pMemoryPool)
                                      / PoolSegment::SIZE);
}

bool allZero(const void* memory, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(memory);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

std::string layout()
{
    static GlobalStaticAllocator::MemoryLayoutBuffer buffer;
    GlobalStaticAllocator::getMemoryLayout(buffer);
    return buffer;
}

// Every test starts and must end with every segment one whole free block.
class GlobalStaticAllocatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        GlobalStaticAllocator::initializePool();
        ASSERT_TRUE(poolIsFresh()) << layout();
    }

    void TearDown() override { EXPECT_TRUE(poolIsFresh()) << layout(); }

    static bool poolIsFresh()
    {
        for (std::uint32_t i = 0; i < GlobalStaticAllocator::SEGMENT_COUNT; ++i) {
            const PoolSegment& segment = GlobalStaticAllocator::sm_segmentInfo[i];
            if (segment.freeCount != 1 || segment.firstFree != GlobalStaticAllocator::sm_pMemoryPool + i * PoolSegment::SIZE)
                return false;
        }
        return true;
    }

    // Takes every byte the pool can give; the blocks are returned by releaseAll.
    void exhaustPool()
    {
        std::vector<std::size_t> sizes = {65533};
        for (std::size_t size = 32768; size >= 8; size /= 2)
            sizes.push_back(size);
        for (std::size_t size : {5, 4, 3, 2})
            sizes.push_back(size);
        for (std::size_t size : sizes) {
            while (void* memory = GlobalStaticAllocator::allocate(size))
                taken.push_back(memory);
        }
    }

    void releaseAll()
    {
        for (void* memory : taken)
            GlobalStaticAllocator::deallocate(memory);
        taken.clear();
    }

    std::vector<void*> taken;
};

TEST_F(GlobalStaticAllocatorTest, PoolIsAllocatedOnceAndCounted)
{
    EXPECT_NE(GlobalStaticAllocator::sm_pMemoryPool, nullptr);
    EXPECT_EQ(Common::s_gTotalHeapMemory, 655350u);
    GlobalStaticAllocator::initializePool();
    EXPECT_EQ(Common::s_gTotalHeapMemory, 655350u);
    EXPECT_NE(pgsaMutex, nullptr);
}

TEST_F(GlobalStaticAllocatorTest, BlockHeaderHoldsTheRequestRoundedUpToTheSmallestBlock)
{
    const struct {
        std::size_t request;
        unsigned header;
    } cases[] = {{0, 2}, {1, 2}, {2, 2}, {3, 3}, {100, 100}};
    for (const auto& c : cases) {
        auto* memory = static_cast<unsigned char*>(GlobalStaticAllocator::allocate(c.request));
        ASSERT_NE(memory, nullptr);
        std::uint16_t header;
        std::memcpy(&header, memory - 2, sizeof header);
        EXPECT_EQ(header, c.header) << "request " << c.request;
        GlobalStaticAllocator::deallocate(memory);
    }
}

TEST_F(GlobalStaticAllocatorTest, WholeSegmentFitsButNoMore)
{
    void* whole = GlobalStaticAllocator::allocate(65533);
    ASSERT_NE(whole, nullptr);
    EXPECT_EQ(GlobalStaticAllocator::sm_segmentInfo[segmentOf(whole)].freeCount, 0);
    EXPECT_EQ(GlobalStaticAllocator::allocate(65534), nullptr);
    EXPECT_EQ(GlobalStaticAllocator::allocate(65635), nullptr);
    GlobalStaticAllocator::deallocate(whole);
}

TEST_F(GlobalStaticAllocatorTest, SegmentWithFewestFreeBlocksIsSearchedFirst)
{
    void* a = GlobalStaticAllocator::allocate(100);
    void* b = GlobalStaticAllocator::allocate(100);
    ASSERT_EQ(segmentOf(a), 0u);
    ASSERT_EQ(segmentOf(b), 0u);
    GlobalStaticAllocator::deallocate(a);
    ASSERT_EQ(GlobalStaticAllocator::sm_segmentInfo[0].freeCount, 2);

    void* c = GlobalStaticAllocator::allocate(100);
    EXPECT_EQ(segmentOf(c), 1u);
    GlobalStaticAllocator::deallocate(c);

    std::vector<void*> wholes;
    for (std::uint32_t i = 1; i < GlobalStaticAllocator::SEGMENT_COUNT; ++i) {
        wholes.push_back(GlobalStaticAllocator::allocate(65533));
        EXPECT_EQ(segmentOf(wholes.back()), i);
    }
    void* d = GlobalStaticAllocator::allocate(100);
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(segmentOf(d), 0u);

    for (void* memory : wholes)
        GlobalStaticAllocator::deallocate(memory);
    GlobalStaticAllocator::deallocate(d);
    GlobalStaticAllocator::deallocate(b);
}

TEST_F(GlobalStaticAllocatorTest, ReleaseOutsideThePoolIsIgnored)
{
    const std::string before = layout();
    std::uint64_t outside[4] = {};
    GlobalStaticAllocator::deallocate(&outside[2]);
    GlobalStaticAllocator::deallocate(nullptr);
    EXPECT_EQ(layout(), before);
}

TEST_F(GlobalStaticAllocatorTest, PooledObjectsAreAlignedAndZeroFilled)
{
    for (int round = 0; round < 3; ++round) {
        auto* object = new Pooled;
        EXPECT_TRUE(inPool(object));
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % alignof(std::max_align_t), 0u);
        EXPECT_TRUE(allZero(object, sizeof *object));
        std::memset(object->values, 0x77, sizeof object->values);
        delete object;
    }
    auto* array = new Pooled[3];
    EXPECT_TRUE(inPool(array));
    EXPECT_TRUE(allZero(array, 3 * sizeof(Pooled)));
    delete[] array;

    Pooled* none = nullptr;
    delete none;
}

// When the pool cannot serve a request the object comes zero-filled from the heap, and
// delete frees each kind where it came from.
TEST_F(GlobalStaticAllocatorTest, ExhaustedPoolFallsBackToTheHeap)
{
    exhaustPool();
    ASSERT_EQ(GlobalStaticAllocator::allocate(0), nullptr);

    auto* single = new Pooled;
    auto* array = new Pooled[4];
    auto* quiet = new (std::nothrow) Pooled;
    for (const Pooled* object : {single, quiet}) {
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(inPool(object));
        EXPECT_TRUE(allZero(object, sizeof *object));
    }
    EXPECT_FALSE(inPool(array));
    EXPECT_TRUE(allZero(array, 4 * sizeof(Pooled)));

    releaseAll();
    auto* pooled = new Pooled;
    EXPECT_TRUE(inPool(pooled));

    delete single;
    delete[] array;
    delete quiet;
    delete pooled;
}

TEST_F(GlobalStaticAllocatorTest, ObjectLargerThanASegmentComesFromTheHeap)
{
    auto* huge = new Huge;
    EXPECT_FALSE(inPool(huge));
    EXPECT_TRUE(allZero(huge, sizeof *huge));
    delete huge;
}

TEST_F(GlobalStaticAllocatorTest, ConcurrentUseKeepsThePoolConsistent)
{
    const std::string fresh = layout();
    // Each thread holds a few blocks at a time, fills them with its own mark and counts the
    // blocks that did not come or lost the mark before they were freed (handed out twice).
    constexpr int THREADS = 4;
    constexpr std::size_t HELD = 8;
    auto churn = [](unsigned char mark, int& faults) {
        for (int round = 0; round < 2000; ++round) {
            std::vector<std::pair<unsigned char*, std::size_t>> blocks;
            for (std::size_t i = 0; i < HELD; ++i) {
                const std::size_t size = (static_cast<std::size_t>(round) * HELD + i) % 300 + 1;
                auto* block = static_cast<unsigned char*>(GlobalStaticAllocator::allocate(size));
                if (block == nullptr) {
                    ++faults;
                    continue;
                }
                std::memset(block, mark, size);
                blocks.emplace_back(block, size);
            }
            auto* object = new Pooled;
            faults += inPool(object) ? 0 : 1;
            std::memset(object->values, mark, sizeof object->values);
            for (const auto& [block, size] : blocks) {
                faults += std::count(block, block + size, mark) == static_cast<std::ptrdiff_t>(size) ? 0 : 1;
                GlobalStaticAllocator::deallocate(block);
            }
            delete object;
        }
    };
    std::vector<int> faults(THREADS, 0);
    std::vector<std::thread> others;
    for (int t = 1; t < THREADS; ++t)
        others.emplace_back(churn, static_cast<unsigned char>(t + 1), std::ref(faults[t]));
    churn(1, faults[0]);
    for (std::thread& other : others)
        other.join();
    EXPECT_EQ(faults, std::vector<int>(THREADS, 0));
    EXPECT_EQ(layout(), fresh) << "the pool is as a fresh one";
}

TEST_F(GlobalStaticAllocatorTest, LayoutOfAFreshPoolListsTenWholeSegments)
{
    const std::string text = layout();
    EXPECT_EQ(text.rfind("<MemoryPool><Address>0x", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 13), "</MemoryPool>");
    const std::string segment = "<FreeListCount>0x1</FreeListCount><FreeListNode><Size>0xffff</Size>"
                                "<NextOffset>0x0</NextOffset></FreeListNode><FreeSpace>0xffff</FreeSpace></Segment>";
    std::size_t count = 0;
    for (std::size_t at = text.find(segment); at != std::string::npos; at = text.find(segment, at + 1))
        ++count;
    EXPECT_EQ(count, GlobalStaticAllocator::SEGMENT_COUNT);
    EXPECT_NE(text.find("<Segment><Index>0x9</Index><Address>0x"), std::string::npos);
    EXPECT_EQ(text.find(' '), std::string::npos);
}

TEST_F(GlobalStaticAllocatorTest, LayoutIsCutToTheBuffer)
{
    std::vector<void*> blocks;
    for (int i = 0; i < 3000; ++i)
        blocks.push_back(GlobalStaticAllocator::allocate(4));
    for (std::size_t i = 0; i < blocks.size(); i += 2)
        GlobalStaticAllocator::deallocate(blocks[i]);

    const std::string text = layout();
    EXPECT_EQ(text.size(), GlobalStaticAllocator::MEMORY_LAYOUT_SIZE - 1);

    for (std::size_t i = 1; i < blocks.size(); i += 2)
        GlobalStaticAllocator::deallocate(blocks[i]);
}

TEST_F(GlobalStaticAllocatorTest, SelfTestLogsTheLayoutAndLeavesThePoolAsItWas)
{
    TestSupport::RecordedDebugLog log;
    GlobalStaticAllocator::selfTest();
    const std::vector<std::string> messages = log.sink().logMessages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0], "GlobalStaticAllocator UnitTest Begin ... \n");
    EXPECT_EQ(messages[1].rfind("XML Memory Layout: <MemoryPool>", 0), 0u);
    EXPECT_EQ(messages[2], "GlobalStaticAllocator UnitTest End \n");
}

TEST_F(GlobalStaticAllocatorTest, HeapUsageIsReported)
{
    TestSupport::RecordedDebugLog log;
    GlobalStaticAllocator::reportHeapUsage();
    EXPECT_EQ(log.sink().logMessages(), std::vector<std::string>{"Total Heap Usage: 655350\n"});
}

} // namespace
