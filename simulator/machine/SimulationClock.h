#pragma once

#include <cstdint>

namespace Simulator {

// The clock through which the emulated devices wait (only an injected time-out sleeps) and
// by which the work they run in the background moves on. Tests replace it so that nothing
// waits in real time and the background work stands where they put it.
class SimulationClock {
public:
    virtual ~SimulationClock() = default;
    virtual void sleepSeconds(unsigned seconds) = 0;
    // Seconds since 1970 on the machine's clock: the real time and the sleeps the machine
    // skipped, unless a test sets another.
    virtual std::uint64_t nowSeconds();
};

// Moves the machine's clock on by a sleep the simulated host skipped instead of waiting.
void skipOnMachineClock(std::int64_t nanoseconds);

// Moves the machine's clock on by a hang of an emulated device that passes on that clock
// alone, so that no one waits for it in real time; the simulated host's clocks show it too.
void hangOnMachineClock(unsigned seconds);
// The hangs of the process that passed on the machine's clock alone, in nanoseconds.
std::int64_t machineClockHangs();

// A wait that a device asks for while the host serves it under its lock: it is kept for the
// calling thread and slept out once the host has let go of its lock, so that other devices,
// other threads and the process's exit never wait behind it.
void deferSleep(unsigned seconds);

// Declared before the host takes its lock, it sleeps out the thread's deferred waits on the
// clock in force when it goes, after the lock has gone. errno is kept.
class DeferredSleeps {
public:
    DeferredSleeps() = default;
    ~DeferredSleeps();
    DeferredSleeps(const DeferredSleeps&) = delete;
    DeferredSleeps& operator=(const DeferredSleeps&) = delete;
};

// The clock in force for the process, the real one unless another was installed.
SimulationClock& simulationClock();
// Installs `clock` (a null pointer restores the real one) and answers the one it replaces.
SimulationClock* setSimulationClock(SimulationClock* clock);

} // namespace Simulator
