#include "libtrsimgr/DATA/Clock.h"

#include <atomic>
#include <ctime>
#include <thread>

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

class SystemClock : public Clock {
public:
    std::int64_t now() const override { return static_cast<std::int64_t>(std::time(nullptr)); }

    void wait(std::uint64_t microseconds, WakeSignal* wake) override
    {
        const std::chrono::microseconds duration(microseconds);
        if (wake != nullptr)
            wake->waitFor(duration);
        else
            std::this_thread::sleep_for(duration);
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
