#include "simulator/machine/SimulationClock.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <thread>

namespace Simulator {

namespace {

class RealClock : public SimulationClock {
public:
    void sleepSeconds(unsigned seconds) override { std::this_thread::sleep_for(std::chrono::seconds(seconds)); }
};

// Never destroyed: a request worker left running at exit may still be waiting on it.
RealClock& realClock()
{
    static RealClock* const clock = new RealClock;
    return *clock;
}

std::atomic<SimulationClock*>& installed()
{
    static std::atomic<SimulationClock*> clock{&realClock()};
    return clock;
}

thread_local unsigned deferredSeconds = 0;

} // namespace

namespace {

// The sleeps the simulated hosts of the process skipped, which the machine's clock runs ahead by.
std::atomic<std::int64_t>& skippedNanoseconds()
{
    static std::atomic<std::int64_t> skipped{0};
    return skipped;
}

} // namespace

std::uint64_t SimulationClock::nowSeconds()
{
    const auto since = std::chrono::system_clock::now().time_since_epoch() + std::chrono::nanoseconds(skippedNanoseconds().load());
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(since).count());
}

void skipOnMachineClock(std::int64_t nanoseconds) { skippedNanoseconds() += nanoseconds; }

namespace {

constexpr std::int64_t NANOSECONDS_PER_SECOND = 1000000000;

std::atomic<std::int64_t>& hungNanoseconds()
{
    static std::atomic<std::int64_t> hung{0};
    return hung;
}

} // namespace

void hangOnMachineClock(unsigned seconds)
{
    const std::int64_t nanoseconds = static_cast<std::int64_t>(seconds) * NANOSECONDS_PER_SECOND;
    hungNanoseconds() += nanoseconds;
    skipOnMachineClock(nanoseconds);
}

std::int64_t machineClockHangs() { return hungNanoseconds().load(); }

void deferSleep(unsigned seconds) { deferredSeconds += seconds; }

DeferredSleeps::~DeferredSleeps()
{
    const unsigned seconds = deferredSeconds;
    deferredSeconds = 0;
    if (seconds == 0)
        return;
    const int error = errno;
    simulationClock().sleepSeconds(seconds);
    errno = error;
}

SimulationClock& simulationClock() { return *installed().load(); }

SimulationClock* setSimulationClock(SimulationClock* clock)
{
    return installed().exchange(clock != nullptr ? clock : &realClock());
}

} // namespace Simulator
