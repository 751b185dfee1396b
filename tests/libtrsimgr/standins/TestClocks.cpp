/*
 * Provides clocks whose time moves under test control, kept in microseconds and reported in whole
 * seconds. One steps forward by the length of each wait; the other holds its waiters until a test
 * advances it. A mutex guards each clock's state, so waiting and testing threads can share it.
 */
#include "standins/TestClocks.h"

#include <chrono>
#include <thread>

namespace TrsimgrTest {

namespace {

constexpr std::uint64_t microsecondsPerSecond = 1000000;
constexpr auto realPause = std::chrono::milliseconds(1);
constexpr auto pollInterval = std::chrono::milliseconds(2);
constexpr auto longestRealWait = std::chrono::seconds(20);

} // namespace

SteppingClock::SteppingClock(std::int64_t start)
    : m_start(static_cast<std::uint64_t>(start) * microsecondsPerSecond), m_microseconds(m_start)
{
}

std::int64_t SteppingClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Rounds down: a wait of 999999 microseconds from a full second leaves the reported time
    // unchanged.
    return static_cast<std::int64_t>(m_microseconds / microsecondsPerSecond);
}

void SteppingClock::wait(std::uint64_t microseconds, OperatingSystem::WakeSignal*)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_microseconds += microseconds;
        ++m_waits;
    }
    // Sleeps after the lock is released, so other threads can read the clock meanwhile.
    std::this_thread::sleep_for(realPause);
}

std::uint64_t SteppingClock::waits() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waits;
}

std::uint64_t SteppingClock::waitedMicroseconds() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_microseconds - m_start;
}

ManualClock::ManualClock(std::int64_t start) : m_microseconds(static_cast<std::uint64_t>(start) * microsecondsPerSecond) {}

std::int64_t ManualClock::now() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return static_cast<std::int64_t>(m_microseconds / microsecondsPerSecond);
}

void ManualClock::wait(std::uint64_t microseconds, OperatingSystem::WakeSignal* wake)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    const std::uint64_t end = m_microseconds + microseconds;
    ++m_waitsBegun;
    // Wakes awaitWaitsBegun(), which shares this condition variable.
    m_changed.notify_all();
    // Raising the wake signal does not notify this condition variable, so the loop looks again
    // every 2 milliseconds.
    while (m_microseconds < end && (wake == nullptr || !wake->isRaised()))
        m_changed.wait_for(lock, pollInterval);
}

void ManualClock::advance(std::int64_t seconds)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_microseconds += static_cast<std::uint64_t>(seconds) * microsecondsPerSecond;
    m_changed.notify_all();
}

bool ManualClock::awaitWaitsBegun(int count) const
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, longestRealWait, [&] { return m_waitsBegun >= count; });
}

int ManualClock::waitsBegun() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_waitsBegun;
}

} // namespace TrsimgrTest
