/*
 * Checks that a command put to sleep by a timeout fault does not hold up a command sent after it.
 * GateClock takes the place of the simulator's clock, so the fault's 30 seconds become a wait on a
 * condition variable that the test ends itself. One thread sends the faulted command, and once it
 * is asleep a second thread sends another.
 */
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>

#include <gtest/gtest.h>

#include "simulator/ControllerCommands.h"
#include "simulator/machine/SimulationClock.h"
#include "support/SimulatedMachine.h"

namespace {

constexpr std::chrono::seconds hangGuard{20};

// A clock whose sleep lasts until the test opens the gate, and which tells when one began.
class GateClock : public Simulator::SimulationClock {
public:
    void sleepSeconds(unsigned seconds) override
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        m_slept += seconds;
        m_sleeping = true;
        m_changed.notify_all();
        // The wait gives up m_mutex while it blocks, so the other methods can lock it meanwhile.
        // Nothing resets m_open, so a sleep begun after open() returns at once.
        m_changed.wait(hold, [this] { return m_open; });
    }
    bool waitForASleeper()
    {
        std::unique_lock<std::mutex> hold(m_mutex);
        return m_changed.wait_for(hold, hangGuard, [this] { return m_sleeping; });
    }
    void open()
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }
    unsigned slept()
    {
        const std::lock_guard<std::mutex> hold(m_mutex);
        return m_slept;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_sleeping = false;
    bool m_open = false;
    unsigned m_slept = 0;
};

TEST(DeferredSleepsTest, AnotherCommandIsServedWhileATimedOutOneSleeps)
{
    TestSupport::SimulatedMachine machine(TestSupport::smallMachine(
        R"(, "faults": [{"kind": "timeout", "controller": 0, "controllerCommand": "0x11", "seconds": 30}])"));
    GateClock clock;
    Simulator::SimulationClock* previous = Simulator::setSimulationClock(&clock);
    std::future<TestSupport::Passthrough> hung =
        std::async(std::launch::async, [] { return TestSupport::legacyRead(0x11, 0, 512); });
    ASSERT_TRUE(clock.waitForASleeper());
    std::future<TestSupport::Passthrough> other =
        std::async(std::launch::async, [] { return TestSupport::legacyRead(0x10, 0, 512); });
    // The result is kept and checked after open(), because futures from std::async join their
    // thread when destroyed and would hang on a closed gate.
    const bool served = other.wait_for(hangGuard) == std::future_status::ready;
    clock.open();
    EXPECT_TRUE(served) << "the other command waited behind the sleeping one";
    EXPECT_EQ(other.get().commandStatus(), 0);
    const TestSupport::Passthrough timedOut = hung.get();
    // Both commands have returned by now, so neither is still inside the local clock.
    Simulator::setSimulationClock(previous);
    EXPECT_EQ(timedOut.result, -1);
    EXPECT_EQ(timedOut.error, ETIMEDOUT);
    EXPECT_EQ(clock.slept(), 30u);
}

} // namespace
