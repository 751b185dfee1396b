/*
 * Runs a work function through AsynExecutorImpl with and without a time-out, and checks the
 * result, the thread used and the moment the packet is freed. The work function records its
 * thread, passes the packet's gate and then marks the packet as ended, so a closed gate makes a
 * worker outlive its time-out. Packet destructors count into one shared counter that the fixture
 * resets before each of its tests. Time is read from an installed test clock, which must be in
 * place before the executor runs.
 */
#include <atomic>
#include <chrono>
#include <filesystem>
#include <future>
#include <iterator>
#include <thread>

#include <gtest/gtest.h>

#include "libtrsimgr/LINUXOS/AsynExecutorImpl.h"
#include "libtrsimgr/LINUXOS/DefaultLinux.h"
#include "standins/Eventually.h"
#include "standins/StandInMachine.h"
#include "standins/TestClocks.h"

using OperatingSystem::AsynExecutor;
using OperatingSystem::AsynExecutorImpl;

namespace {

// Atomic because a worker left behind frees its packet on its own thread while the test polls the
// count.
std::atomic<int> packetsDeleted{0};

struct Packet : AsynExecutor::NoStackArg {
    ~Packet() override { ++packetsDeleted; }
    TrsimgrTest::Gate gate;
    std::atomic<std::thread::id> ranOn{};
    std::atomic<bool> ended{false};
};

void work(AsynExecutor::NoStackArg* argument)
{
    auto* packet = static_cast<Packet*>(argument);
    packet->ranOn = std::this_thread::get_id();
    packet->gate.pass();
    packet->ended = true;
}

// Works with a device node open, as a driver's request does.
void workOnANode(AsynExecutor::NoStackArg* argument)
{
    // The node closes when this function returns, so its descriptor stays open for as long as the
    // gate holds the worker.
    OperatingSystem::DefaultLinux::OpenLinuxDevice node("/dev/null");
    work(argument);
}

// The count includes the descriptor that the listing itself holds; that one is there in both
// counts of a comparison, so it cancels out.
long openDescriptors()
{
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return std::distance(entries, std::filesystem::directory_iterator());
}

class AsynExecutorTest : public ::testing::Test {
protected:
    void SetUp() override { packetsDeleted = 0; }

    TrsimgrTest::SteppingClock clock;
    // Declared between the clock and the executor, so the executor's whole life falls within the
    // time the clock is installed.
    TrsimgrTest::ScopedClock installed{clock};
    AsynExecutorImpl executor;
};


} // namespace

TEST_F(AsynExecutorTest, WithoutATimeOutTheFunctionRunsOnTheCallingThread)
{
    auto* packet = new Packet;
    EXPECT_EQ(executor(&work, packet, false, -1), AsynExecutor::finished);
    EXPECT_EQ(packet->ranOn.load(), std::this_thread::get_id());
    EXPECT_EQ(packetsDeleted, 0);
    // The first call left the packet alive, so the same one can run again; this call takes it over
    // and deletes it.
    EXPECT_EQ(executor(&work, packet, true, -1), AsynExecutor::finished);
    EXPECT_EQ(packetsDeleted, 1);
    EXPECT_EQ(clock.waits(), 0u);
}

TEST_F(AsynExecutorTest, AWorkerThatEndsAtOnceIsSeenAfterOnePause)
{
    Packet packet;
    EXPECT_EQ(executor(&work, &packet, false, 5), AsynExecutor::finished);
    EXPECT_NE(packet.ranOn.load(), std::this_thread::get_id());
    EXPECT_TRUE(packet.ended);
    EXPECT_GE(clock.waits(), 1u);
}

// A worker that ends wakes the caller at once: with a clock that stands still, the caller's
// pause ends only through the completion signal.
TEST(AsynExecutorCompletionTest, AWorkerThatEndsEndsTheCallersPause)
{
    TrsimgrTest::ManualClock clock;
    TrsimgrTest::ScopedClock installed{clock};
    AsynExecutorImpl executor;
    Packet packet;
    auto result = std::async(std::launch::async, [&] { return executor(&work, &packet, false, 5); });
    const bool woken = result.wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    // Without this step a missed signal would leave the caller waiting and result.get() would
    // hang; 10 is past the time-out of 5.
    if (!woken)
        clock.advance(10);
    EXPECT_TRUE(woken);
    EXPECT_EQ(result.get(), AsynExecutor::finished);
}

TEST_F(AsynExecutorTest, AFinishedWorkersPacketIsDeletedWhenAsked)
{
    EXPECT_EQ(executor(&work, new Packet, true, 999), AsynExecutor::finished);
    EXPECT_EQ(packetsDeleted, 1);
}

TEST_F(AsynExecutorTest, AWorkerThatOutlivesItsTimeOutIsLeftToEndAndFreesItsPacket)
{
    auto* packet = new Packet;
    packet->gate.close();
    const std::int64_t start = clock.now();
    EXPECT_EQ(executor(&work, packet, true, 1), AsynExecutor::timedOut);
    EXPECT_EQ(clock.now() - start, 2);
    // The worker still uses the packet, so the request to delete it must not take effect at the
    // time-out.
    EXPECT_EQ(packetsDeleted, 0);
    ASSERT_TRUE(packet->gate.awaitWaiting(1));
    packet->gate.open();
    EXPECT_TRUE(TrsimgrTest::eventually([] { return packetsDeleted == 1; }));
}

TEST_F(AsynExecutorTest, AWorkerLeftBehindClosesWhatItOpenedWhenItEnds)
{
    const long before = openDescriptors();
    auto* packet = new Packet;
    packet->gate.close();
    // Although deletion was not asked for, the packet passes to the worker once the time-out is
    // reported, so it has to come from the heap.
    EXPECT_EQ(executor(&workOnANode, packet, false, 1), AsynExecutor::timedOut);
    ASSERT_TRUE(packet->gate.awaitWaiting(1));
    // The worker opens its node before it reaches the gate, so waiting for it there makes this
    // count reliable.
    EXPECT_EQ(openDescriptors(), before + 1);
    packet->gate.open();
    EXPECT_TRUE(TrsimgrTest::eventually([] { return packetsDeleted == 1; }));
    EXPECT_EQ(openDescriptors(), before);
}
