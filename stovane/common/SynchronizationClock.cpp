#include "common/SynchronizationClock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

#include "platform/Host.h"

namespace Common::Synchronization {

namespace {

constexpr std::uint64_t MICROSECONDS_PER_MILLISECOND = 1000;
constexpr long NANOSECONDS_PER_MICROSECOND = 1000;

class RealClock : public Clock {
public:
    // Through the host, so that the simulated machine skips the pauses real hardware needs.
    void sleepMicroseconds(std::uint64_t microseconds) override
    {
        timespec duration{static_cast<time_t>(microseconds / MICROSECONDS_PER_SECOND),
                          static_cast<long>(microseconds % MICROSECONDS_PER_SECOND) * NANOSECONDS_PER_MICROSECOND};
        while (Platform::host().nanosleep(&duration, &duration) != 0 && errno == EINTR) {
        }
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
