#include "common/SynchronizationClock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace Common::Synchronization {

namespace {

constexpr std::uint64_t MICROSECONDS_PER_MILLISECOND = 1000;

class RealClock : public Clock {
public:
    void sleepMicroseconds(std::uint64_t microseconds) override
    {
        std::this_thread::sleep_for(std::chrono::microseconds(microseconds));
    }

    std::int64_t processorMicroseconds() override
    {
        return static_cast<std::int64_t>(std::clock()) * MICROSECONDS_PER_SECOND / CLOCKS_PER_SEC;
    }
};

RealClock realClock;
std::atomic<Clock*> installedClock{&realClock};

} // namespace

Clock& currentClock()
{
    return *installedClock.load();
}

void setClock(Clock* clock)
{
    installedClock.store(clock != nullptr ? clock : &realClock);
}

void sleep(std::uint32_t milliseconds)
{
    // 64-bit product: long waits (over about 71 minutes) do not wrap around.
    currentClock().sleepMicroseconds(milliseconds * MICROSECONDS_PER_MILLISECOND);
}

} // namespace Common::Synchronization
