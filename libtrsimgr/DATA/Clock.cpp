#include "libtrsimgr/DATA/Clock.h"

#include <atomic>
#include <cerrno>
#include <ctime>

#include "platform/Host.h"

namespace OperatingSystem {

void WakeSignal::raise()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_isRaised = true;
    }
    m_raised.notify_all();
}

bool WakeSignal::isRaised() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_isRaised;
}

bool WakeSignal::waitFor(std::chrono::microseconds duration)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_raised.wait_for(lock, duration, [this] { return m_isRaised; });
}

namespace {

constexpr std::uint64_t MICROSECONDS_PER_SECOND = 1000000;
constexpr long NANOSECONDS_PER_MICROSECOND = 1000;

// The host's clock and sleep, so that the simulated machine can skip the pauses the drivers
// take for real hardware. A wait with a wake signal waits in real time: another thread
// raises it.
class SystemClock : public Clock {
public:
    std::int64_t now() const override
    {
        timespec current{};
        if (Platform::host().clock_gettime(CLOCK_REALTIME, &current) != 0)
            return static_cast<std::int64_t>(std::time(nullptr));
        return static_cast<std::int64_t>(current.tv_sec);
    }

    void wait(std::uint64_t microseconds, WakeSignal* wake) override
    {
        if (wake != nullptr) {
            wake->waitFor(std::chrono::microseconds(microseconds));
            return;
        }
        timespec duration{static_cast<time_t>(microseconds / MICROSECONDS_PER_SECOND),
                          static_cast<long>(microseconds % MICROSECONDS_PER_SECOND) * NANOSECONDS_PER_MICROSECOND};
        while (Platform::host().nanosleep(&duration, &duration) != 0 && errno == EINTR) {
        }
    }
};

SystemClock& systemClock()
{
    static SystemClock* const instance = new SystemClock;
    return *instance;
}

std::atomic<Clock*>& installed()
{
    static std::atomic<Clock*> current{&systemClock()};
    return current;
}

} // namespace

Clock& clock()
{
    return *installed().load();
}

Clock* setClock(Clock* replacement)
{
    return installed().exchange(replacement != nullptr ? replacement : &systemClock());
}

} // namespace OperatingSystem
