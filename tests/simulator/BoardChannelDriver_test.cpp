// The emulated channel driver "/dev/trsci": a create request lays out the channel's FIFOs,
// descriptor pools and doorbell in the process's memory and describes them in the record's
// control block; the board takes what the host posts and answers into the receive FIFO,
// while the host sleeps or waits.
#include <atomic>
#include <cerrno>
#include <cstring>
#include <string>
#include <thread>

#include <fcntl.h>

#include <gtest/gtest.h>

#include "support/SimulatedMachine.h"
#include "tests/simulator/BoardChannel.h"

namespace {

using namespace BoardTest;

// Works the host's half of the channel protocol directly in shared memory. A create ioctl fills a
// Record with the addresses of the two FIFOs and their descriptor pools, and HostFifo works on
// those addresses with atomic operations. The helper exchange() makes one full round: take a free
// send descriptor, copy the packet in, post it, take the filled receive descriptor, copy the
// answer out and post the descriptor back. The FIFOs can be used only after a create that left 0
// in the word at 0x158, because their addresses come from that record.
constexpr unsigned long CREATE = 0xC1644300;
constexpr unsigned long OPEN = 0xC1644301;
// The argument is the time-out in milliseconds itself, cast to a pointer, not the address of a
// value.
constexpr unsigned long WAIT = 0xC0044302;
// Below these two flags an entry holds a length in 8-byte units (bits 0 to 9) and a descriptor
// index (bits 10 to 21). The bits from 24 up grow by one each time take() releases the slot.
constexpr std::uint64_t READY = 0x400000;
constexpr std::uint64_t OCCUPIED = 0x800000;

const char* const MACHINE = R"({"controllers": [], "managementBoard": {"type": "vyk", "generation": 4, "firmware": "1.30",
  "channelDriver": true}})";

// The 356 bytes are 0x164, the size that the Linux ioctl encoding carries inside CREATE and OPEN,
// so the array and those codes have to change together.
struct Record {
    std::uint8_t bytes[356] = {};
    std::uint32_t word(std::size_t at) const
    {
        std::uint32_t value = 0;
        std::memcpy(&value, bytes + at, 4);
        return value;
    }
    // Fields 0 to 2 are the send side's entry address, pool address and packed sizes; fields 3 to
    // 5 are the same for the receive side.
    std::uint64_t control(std::size_t field) const
    {
        std::uint64_t value = 0;
        std::memcpy(&value, bytes + 0xD8 + 8 * field, 8);
        return value;
    }
    void set(std::size_t at, std::uint32_t value) { std::memcpy(bytes + at, &value, 4); }
};

Record createRequest(std::uint32_t sendCount, std::uint32_t sendSize, std::uint32_t receiveCount, std::uint32_t receiveSize)
{
    Record record;
    record.set(0x44, sendCount);
    record.set(0x48, sendSize);
    record.set(0x4C, receiveCount);
    record.set(0x50, receiveSize);
    // The status word starts out nonzero, so a 0 found after the ioctl must have been written by
    // the driver.
    record.set(0x158, 4);
    return record;
}

std::atomic_ref<std::uint64_t> at64(std::uint64_t address) { return std::atomic_ref<std::uint64_t>(*reinterpret_cast<std::uint64_t*>(address)); }

// The host's side of one FIFO, kept as small as the exchange needs.
struct HostFifo {
    std::uint64_t entries;
    std::uint64_t mask;
    // The FIFO's header fills the 384 bytes before its entries. Head and tail are running counters
    // that slot() masks: with mask 3, position 5 lands in slot 1.
    std::uint64_t head() const { return at64(entries - 384 + 128).load(); }
    std::uint64_t tail() const { return at64(entries - 384 + 256).load(); }
    std::atomic_ref<std::uint64_t> slot(std::uint64_t i) const { return at64(entries + 8 * (i & mask)); }

    // The ready entry at the head, released; false when none is ready.
    bool take(std::uint64_t& value)
    {
        const std::uint64_t h = head();
        std::uint64_t entry = slot(h).load();
        if ((entry & READY) == 0 || h >= tail())
            return false;
        // Moving the head claims the entry; if another taker was faster, the exchange fails and
        // the caller tries again. The slot stays occupied until it is released below, so post()
        // cannot reuse it in between.
        std::uint64_t expected = h;
        if (!at64(entries - 384 + 128).compare_exchange_strong(expected, h + 1))
            return false;
        value = entry & 0x3FFFFF;
        // Setting the low 24 bits and adding one clears them and carries into the count above:
        // 0xC00183 becomes 0x1000000.
        slot(h).compare_exchange_strong(entry, (entry | 0xFFFFFF) + 1);
        return true;
    }
    void post(std::uint64_t value)
    {
        const std::uint64_t t = tail();
        std::uint64_t entry = slot(t).load();
        ASSERT_EQ(entry & OCCUPIED, 0U);
        // Or-ing the value in works because a released slot has its low 24 bits clear. READY is
        // left unset, and take() passes over such an entry.
        ASSERT_TRUE(slot(t).compare_exchange_strong(entry, entry | OCCUPIED | value));
        std::uint64_t expected = t;
        // The result is ignored, since a failure means that the tail has already moved on from t.
        at64(entries - 384 + 256).compare_exchange_strong(expected, t + 1);
    }
};

class BoardChannelDriver : public ::testing::Test {
protected:
    void SetUp() override
    {
        fd = Platform::host().open("/dev/trsci", O_RDWR);
        ASSERT_GE(fd, 0);
    }
    void TearDown() override { Platform::host().close(fd); }

    TestSupport::SimulatedMachine machine{MACHINE};
    int fd = -1;
};

TEST_F(BoardChannelDriver, CreateDescribesTheChannelInTheRecord)
{
    Record record = createRequest(2, 3096, 2, 3096);
    Platform::host().ioctl(fd, CREATE, record.bytes);
    ASSERT_EQ(record.word(0x158), 0U);
    // Shift 12, index mask 3, count field 1.
    EXPECT_EQ(record.control(2), 12U | 3U << 4 | 1U << 18);
    EXPECT_EQ(record.control(5), 12U | 3U << 4 | 1U << 18);
    EXPECT_EQ(record.control(0) % 128, 0U);
    EXPECT_NE(record.control(6), 0U);
    EXPECT_EQ(record.control(7), 0U);
    const std::uint64_t sendHeader = record.control(0) - 384;
    EXPECT_EQ(at64(sendHeader).load() & 0xFFFFFFFF, 2U);
    EXPECT_EQ(at64(sendHeader + 24).load() & 0xFFFFFFFF, 0U);
    // Both send descriptors are offered to the host: ready, 3096 bytes each.
    HostFifo send{record.control(0), 3};
    // 3096 bytes are 387 units of 8, and the second entry adds descriptor index 1 at bit 10.
    EXPECT_EQ(send.slot(0).load(), OCCUPIED | READY | 387U);
    EXPECT_EQ(send.slot(1).load(), OCCUPIED | READY | 1U << 10 | 387U);
}

struct Refused {
    std::uint32_t sendCount, sendSize, receiveCount, receiveSize, status;
};

// A bad count gives status 5 and a bad size status 6, both reported in the record. A null record
// leaves nowhere to report, so there the ioctl itself fails with EFAULT.
TEST_F(BoardChannelDriver, DescriptorCountsAndSizesBeyondTheDriversAreRefused)
{
    for (const Refused& c : {Refused{4097, 128, 1, 128, 5}, Refused{1, 128, 0, 128, 5}, Refused{1, 4097, 1, 128, 6}, Refused{2, 128, 2, 4097, 6}}) {
        Record record = createRequest(c.sendCount, c.sendSize, c.receiveCount, c.receiveSize);
        Platform::host().ioctl(fd, CREATE, record.bytes);
        EXPECT_EQ(record.word(0x158), c.status) << c.sendCount << " " << c.sendSize;
    }
    Record record = createRequest(2, 3096, 2, 3096);
    Platform::host().ioctl(fd, OPEN, record.bytes);
    EXPECT_NE(record.word(0x158), 0U);
    errno = 0;
    EXPECT_EQ(Platform::host().ioctl(fd, CREATE, nullptr), -1);
    EXPECT_EQ(errno, EFAULT);
}

// One request through the shared FIFOs; the answer's bytes.
std::string exchange(const Record& record, int fd, const std::string& packet, bool byWait)
{
    HostFifo send{record.control(0), record.control(2) >> 4 & 0x3FFF};
    HostFifo receive{record.control(3), record.control(5) >> 4 & 0x3FFF};
    std::uint64_t free = 0;
    while (!send.take(free)) {
        const timespec pause{0, 1000000};
        Platform::host().nanosleep(&pause, nullptr);
    }
    const std::uint64_t index = free >> 10 & 0xFFF;
    std::memcpy(reinterpret_cast<void*>(record.control(1) + (index << 12)), packet.data(), packet.size());
    // The packet has to be in its buffer before this post hands the descriptor over. The length is
    // rounded up to whole units: an 8-byte request gives (8 + 7) / 8 = 1.
    send.post(index << 10 | (packet.size() + 7) / 8);
    std::uint64_t got = 0;
    for (int tries = 0; !receive.take(got) && tries < 1000; ++tries) {
        if (byWait) {
            Platform::host().ioctl(fd, WAIT, reinterpret_cast<void*>(1000));
        } else {
            const timespec pause{0, 1000000};
            Platform::host().nanosleep(&pause, nullptr);
        }
    }
    const std::uint64_t descriptor = got >> 10 & 0xFFF;
    // The length counts 8-byte units, so the answer can run past the packet's own end, and callers
    // check for a minimum size. The copy is made before the descriptor goes back, because the
    // board may then fill it again.
    std::string answer(reinterpret_cast<const char*>(record.control(4) + (descriptor << 12)), (got & 0x3FF) * 8);
    // 387 units match the receive size of 3096 that the callers create with; another size needs
    // another number here.
    receive.post(descriptor << 10 | 387);
    return answer;
}

TEST(BoardChannelDriverFaults, AnAdapterResetMarksBothFifos)
{
    TestSupport::SimulatedMachine machine(R"({"controllers": [], "managementBoard": {"type": "vyk", "firmware": "1.30",
      "channelDriver": true, "adapterReset": true}})");
    const int fd = Platform::host().open("/dev/trsci", O_RDWR);
    Record record = createRequest(2, 3096, 2, 3096);
    Platform::host().ioctl(fd, CREATE, record.bytes);
    ASSERT_EQ(record.word(0x158), 0U);
    // The create still succeeds; the reset shows up as 1 in the header word at +24, which is 0 on
    // a healthy adapter.
    EXPECT_EQ(at64(record.control(0) - 384 + 24).load() & 0xFFFFFFFF, 1U);
    EXPECT_EQ(at64(record.control(3) - 384 + 24).load() & 0xFFFFFFFF, 1U);
    Platform::host().close(fd);
}

TEST_F(BoardChannelDriver, RequestsAndRepliesThroughTheFifos)
{
    Record record = createRequest(2, 3096, 2, 3096);
    Platform::host().ioctl(fd, CREATE, record.bytes);
    ASSERT_EQ(record.word(0x158), 0U);
    // More exchanges than descriptors: each descriptor goes round several times.
    for (int i = 0; i < 6; ++i) {
        // Even rounds wait in the driver's ioctl and odd rounds sleep, so the board has to answer
        // under both.
        const std::string status = exchange(record, fd, request(2), i % 2 == 0);
        ASSERT_GE(status.size(), 72U);
        EXPECT_EQ(le16(status, 4), 0x8002U);
        // Firmware 1.30 is packed with the major number in the high byte and 30 = 0x1E in the low
        // one.
        EXPECT_EQ(le16(status, 16), 0x011EU);
        EXPECT_EQ(static_cast<unsigned char>(status[71]), 4);
    }
    EXPECT_EQ(le16(exchange(record, fd, request(0x67), true), 4), 0x8067U);
}

double simulatedSeconds()
{
    timespec now{};
    Platform::host().clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

TEST_F(BoardChannelDriver, AWaitThatFindsNothingMovesTheMachinesClockByItsTimeOut)
{
    Record record = createRequest(2, 3096, 2, 3096);
    Platform::host().ioctl(fd, CREATE, record.bytes);
    const double before = simulatedSeconds();
    EXPECT_EQ(Platform::host().ioctl(fd, WAIT, reinterpret_cast<void*>(60000)), 0);
    EXPECT_GE(simulatedSeconds() - before, 60.0);
}

TEST_F(BoardChannelDriver, AHostThreadExchangesWhileAnotherSleeps)
{
    Record record = createRequest(2, 3096, 2, 3096);
    Platform::host().ioctl(fd, CREATE, record.bytes);
    ASSERT_EQ(record.word(0x158), 0U);
    std::atomic<bool> done{false};
    // The sleeper keeps entering the host with 1 microsecond sleeps while this thread exchanges
    // packets, so the two compete for the emulated machine.
    std::thread sleeper([&] {
        while (!done.load()) {
            const timespec pause{0, 1000};
            Platform::host().nanosleep(&pause, nullptr);
        }
    });
    unsigned answered = 0;
    for (int i = 0; i < 200; ++i)
        answered += le16(exchange(record, fd, request(2), false), 4) == 0x8002U ? 1 : 0;
    // The flag must be set before the join, because the sleeper's loop ends on nothing else.
    done = true;
    sleeper.join();
    EXPECT_EQ(answered, 200U);
}

} // namespace
