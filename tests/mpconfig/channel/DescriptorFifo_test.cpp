#include <atomic>
#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "mpconfig/channel/ChannelStatus.h"
#include "mpconfig/channel/DescriptorFifo.h"

using namespace Kelvat;

namespace {

// Memory for one FIFO, 128-byte aligned unless told otherwise.
class FifoMemory {
public:
    explicit FifoMemory(std::uint32_t count, std::uint32_t kind = 1, std::size_t misalign = 0)
        : m_words(FifoSize(count, nullptr) / 8 + 64, 0)
    {
        auto start = reinterpret_cast<std::uintptr_t>(m_words.data());
        start = (start + 127) & ~std::uintptr_t{127};
        fifo = FifoInit(reinterpret_cast<void*>(start + misalign), count, kind);
    }
    std::uint8_t* header() const { return reinterpret_cast<std::uint8_t*>(fifo) - Fifo::headerSize; }
    std::uint64_t& head() const { return *reinterpret_cast<std::uint64_t*>(header() + Fifo::headOffset); }
    std::uint64_t& tail() const { return *reinterpret_cast<std::uint64_t*>(header() + Fifo::tailOffset); }
    std::uint32_t word32(std::size_t offset) const { return *reinterpret_cast<std::uint32_t*>(header() + offset); }

    std::uint64_t* fifo = nullptr;

private:
    std::vector<std::uint64_t> m_words;
};

struct SizeCase {
    std::uint32_t count;
    std::size_t bytes;
    std::uint32_t slots;
};

} // namespace

TEST(FifoLayout, SizeIsHeaderAlignmentAndOneSpareSlotRoundedToAPowerOfTwo)
{
    const SizeCase cases[] = {{0, 0, 0}, {1, 528, 2}, {2, 544, 4}, {3, 544, 4}, {4, 576, 8}, {7, 576, 8},
                              {8, 640, 16}, {4096, 66048, 8192}};
    for (const SizeCase& c : cases) {
        std::uint32_t slots = 99;
        EXPECT_EQ(FifoSize(c.count, &slots), c.bytes) << c.count;
        EXPECT_EQ(slots, c.slots) << c.count;
    }
}

TEST(FifoLayout, InitAlignsTheHeaderAndSetsMaskAndMergeBits)
{
    FifoMemory aligned(4, 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(aligned.header()) % 128, 0U);
    EXPECT_EQ(aligned.word32(Fifo::entryCountOffset), 4U);
    EXPECT_EQ(aligned.word32(Fifo::indexMaskOffset), 7U);
    EXPECT_EQ(aligned.word32(Fifo::mergeBitsOffset), 0x800000U);
    EXPECT_EQ(FifoMemory(2, 1).word32(Fifo::mergeBitsOffset), 0xC00000U);

    std::vector<std::uint64_t> memory(200, 0);
    auto start = (reinterpret_cast<std::uintptr_t>(memory.data()) + 127) & ~std::uintptr_t{127};
    std::uint64_t* const fifo = FifoInit(reinterpret_cast<void*>(start + 0x40), 2, 0);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(fifo), start + 128 + Fifo::headerSize);
    EXPECT_EQ(FifoInit(memory.data(), 0, 0), nullptr);
}

TEST(FifoQueue, FourSlotsHoldThreeEntriesInOrder)
{
    FifoMemory memory(2);
    EXPECT_TRUE(FifoIsEmpty(memory.fifo));
    for (std::uint32_t value : {11U, 22U, 33U})
        EXPECT_TRUE(FifoEnqueue(memory.fifo, value));
    EXPECT_TRUE(FifoIsFull(memory.fifo));
    EXPECT_FALSE(FifoEnqueue(memory.fifo, 44));
    for (std::uint32_t expected : {11U, 22U, 33U}) {
        std::uint32_t value = 0;
        ASSERT_TRUE(FifoDequeue(memory.fifo, &value));
        EXPECT_EQ(value, expected);
    }
    std::uint32_t value = 0;
    EXPECT_FALSE(FifoDequeue(memory.fifo, &value));
    EXPECT_TRUE(FifoIsEmpty(memory.fifo));
}

TEST(FifoQueue, OnlyTheLow22BitsOfAValueAreStored)
{
    FifoMemory memory(2);
    ASSERT_TRUE(FifoEnqueue(memory.fifo, 0xFFFFFFFF));
    std::uint32_t value = 0;
    ASSERT_TRUE(FifoDequeue(memory.fifo, &value));
    EXPECT_EQ(value, 0x3FFFFFU);
}

TEST(FifoQueue, AnOccupiedEntryThatIsNotReadyIsNotTaken)
{
    FifoMemory memory(2, 0);
    ASSERT_TRUE(FifoEnqueue(memory.fifo, 5));
    EXPECT_EQ(memory.fifo[0], 0x800005U);
    std::uint32_t value = 0;
    EXPECT_FALSE(FifoDequeue(memory.fifo, &value));
    EXPECT_TRUE(FifoIsEmpty(memory.fifo));
}

TEST(FifoQueue, AReadyEntryAtALaggingTailAdvancesTheTailBeforeItIsTaken)
{
    FifoMemory memory(2);
    memory.fifo[0] = Fifo::occupiedBit | Fifo::readyBit | 7; // stored, tail not yet advanced
    std::uint32_t value = 0;
    ASSERT_TRUE(FifoDequeue(memory.fifo, &value));
    EXPECT_EQ(value, 7U);
    EXPECT_EQ(memory.tail(), 1U);
    EXPECT_EQ(memory.head(), 1U);
}

TEST(FifoQueue, ATakenSlotIsReleasedWithItsSequenceCountRaised)
{
    FifoMemory memory(2);
    memory.fifo[0] = (std::uint64_t{1} << 24) | Fifo::occupiedBit | Fifo::readyBit | 0x1234;
    memory.tail() = 1;
    std::uint32_t value = 0;
    ASSERT_TRUE(FifoDequeue(memory.fifo, &value));
    EXPECT_EQ(memory.fifo[0], std::uint64_t{2} << 24);
}

TEST(FifoQueue, IndicesBeyond32BitsAddressTheirSlotAndCompareInFull)
{
    FifoMemory memory(2);
    const std::uint64_t start = (std::uint64_t{1} << 32) + 3;
    memory.head() = start;
    memory.tail() = start;
    ASSERT_TRUE(FifoEnqueue(memory.fifo, 9));
    EXPECT_EQ(memory.fifo[3] & Fifo::valueMask, 9U);
    EXPECT_EQ(memory.tail(), start + 1);
    std::uint32_t value = 0;
    ASSERT_TRUE(FifoDequeue(memory.fifo, &value));
    EXPECT_EQ(value, 9U);
    EXPECT_EQ(memory.head(), start + 1);
}

TEST(FifoDescriptors, TakeAndPostTranslateBetweenEntriesAndDescriptors)
{
    FifoMemory send(2);
    FifoMemory recv(2);
    std::vector<std::uint8_t> pool(2 * 4096);
    ChannelControlBlock control;
    ASSERT_EQ(BuildChannelControlBlock(&control, 0, nullptr, send.fifo, pool.data(), 2, 3096, 0, recv.fifo,
                                       pool.data(), 2, 3096, 0),
              TrsCiSuccess);

    ASSERT_TRUE(FifoEnqueue(send.fifo, 0x583));
    std::uint32_t index = 0;
    std::uint32_t length = 0;
    void* address = nullptr;
    ASSERT_TRUE(TakeDescriptor(control, sendSide, &index, &length, &address));
    EXPECT_EQ(index, 1U);
    EXPECT_EQ(length, 3096U);
    EXPECT_EQ(address, pool.data() + 4096);
    EXPECT_FALSE(TakeDescriptor(control, 2 /* only the lowest bit counts: the send side */, &index, &length, &address));
    EXPECT_EQ(length, 0U);
    EXPECT_EQ(address, nullptr);

    const std::pair<std::uint32_t, std::uint32_t> posts[] = {{3096, 0x583}, {3097, 0x584}, {0, 0x400}};
    for (const auto& [bytes, entry] : posts) {
        ASSERT_TRUE(PostDescriptor(control, recvSide, 1, bytes));
        std::uint32_t value = 0;
        ASSERT_TRUE(FifoDequeue(recv.fifo, &value));
        EXPECT_EQ(value, entry) << bytes;
    }
}

TEST(FifoDescriptors, ControlBlockWordsCarryShiftMaskCountAndFlag)
{
    struct Case {
        std::uint32_t count, size, flag;
        std::uint64_t word;
    };
    const Case cases[] = {
        {2, 3096, 0, (1U << 18) | (3U << 4) | 12},
        {2, 3096, 1, 0x80000000U | (1U << 18) | (3U << 4) | 12},
        {1, 100, 0, (1U << 4) | 7},
        {4096, 4096, 0, (4095U << 18) | (8191U << 4) | 12},
        {0, 3096, 1, 0},
        {3, 129, 3, 0x80000000U | (2U << 18) | (3U << 4) | 8},
    };
    int doorbell = 0;
    for (const Case& c : cases) {
        ChannelControlBlock control;
        ASSERT_EQ(BuildChannelControlBlock(&control, 0x77, &doorbell, nullptr, nullptr, c.count, c.size, c.flag,
                                           nullptr, nullptr, 1, 128, 0),
                  TrsCiSuccess);
        EXPECT_EQ(control.sendControl, c.word) << c.count << " x " << c.size;
        EXPECT_EQ(control.recvControl, (1U << 4) | 7);
        EXPECT_EQ(control.doorbell, reinterpret_cast<std::uintptr_t>(&doorbell));
        EXPECT_EQ(control.further, 0x77U);
    }
}

TEST(FifoDescriptors, ControlBlockRefusesCountsAndSizesBeyondTheLimitsAndWritesNothing)
{
    ChannelControlBlock control;
    control.sendFifo = 0xABCD;
    EXPECT_EQ(BuildChannelControlBlock(&control, 0, nullptr, nullptr, nullptr, 1, 128, 0, nullptr, nullptr, 4097, 128, 0),
              TrsCiDescriptorCountUnsupported);
    EXPECT_EQ(BuildChannelControlBlock(&control, 0, nullptr, nullptr, nullptr, 1, 4097, 0, nullptr, nullptr, 1, 4097, 0),
              TrsCiDescriptorSizeUnsupported);
    EXPECT_EQ(BuildChannelControlBlock(&control, 0, nullptr, nullptr, nullptr, 4097, 4097, 0, nullptr, nullptr, 1, 1, 0),
              TrsCiDescriptorCountUnsupported);
    EXPECT_EQ(control.sendFifo, 0xABCDU);
}

// A second thread plays the board: it takes what the host enqueues while the host goes on.
TEST(FifoThreads, ABoardThreadReceivesEveryEntryInOrder)
{
    constexpr std::uint32_t total = 20000;
    FifoMemory memory(2);
    std::vector<std::uint32_t> received;
    std::thread board([&] {
        while (received.size() < total) {
            std::uint32_t value = 0;
            if (FifoDequeue(memory.fifo, &value))
                received.push_back(value);
        }
    });
    for (std::uint32_t value = 0; value < total; ++value)
        while (!FifoEnqueue(memory.fifo, value & Fifo::valueMask)) {
        }
    board.join();
    ASSERT_EQ(received.size(), total);
    for (std::uint32_t value = 0; value < total; ++value)
        ASSERT_EQ(received[value], value) << value;
    EXPECT_TRUE(FifoIsEmpty(memory.fifo));
}

TEST(FifoThreads, TwoProducersAndTwoConsumersLoseAndDuplicateNothing)
{
    constexpr std::uint32_t perProducer = 10000;
    FifoMemory memory(4);
    std::atomic<std::uint32_t> taken{0};
    std::vector<std::uint32_t> seen[2];
    auto consume = [&](int which) {
        while (taken.load() < 2 * perProducer) {
            std::uint32_t value = 0;
            if (FifoDequeue(memory.fifo, &value)) {
                seen[which].push_back(value);
                ++taken;
            }
        }
    };
    auto produce = [&](std::uint32_t base) {
        for (std::uint32_t value = 0; value < perProducer; ++value)
            while (!FifoEnqueue(memory.fifo, base + value)) {
            }
    };
    std::thread consumers[] = {std::thread(consume, 0), std::thread(consume, 1)};
    std::thread producers[] = {std::thread(produce, 0), std::thread(produce, 0x100000)};
    for (auto& thread : producers)
        thread.join();
    for (auto& thread : consumers)
        thread.join();
    std::set<std::uint32_t> all(seen[0].begin(), seen[0].end());
    all.insert(seen[1].begin(), seen[1].end());
    EXPECT_EQ(seen[0].size() + seen[1].size(), 2 * perProducer);
    EXPECT_EQ(all.size(), 2 * perProducer);
}
