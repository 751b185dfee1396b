#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace OperatingSystem {

// A signal that ends a wait of the clock early: raised once, it stays raised.
class WakeSignal {
public:
    void raise();
    bool isRaised() const;
    // Waits until raised or until `duration` has passed; true when raised.
    bool waitFor(std::chrono::microseconds duration);

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_raised;
    bool m_isRaised = false;
};

// Every clock reading and every pause of the library (the executor's polling, the time
// service, the event thread, the log's time stamps) goes through the clock in force, so
// tests can stand in a clock that never waits in real time.
class Clock {
public:
    virtual ~Clock() = default;
    // Wall-clock seconds since the epoch; -1 when the clock cannot be read.
    virtual std::int64_t now() const = 0;
    // Pauses for `microseconds`, or until `wake` (when given) is raised.
    virtual void wait(std::uint64_t microseconds, WakeSignal* wake) = 0;
};

// The clock in force for the whole process: the system's unless another is installed.
Clock& clock();
// Installs `replacement` (null restores the system clock) and returns the one it replaces.
Clock* setClock(Clock* replacement);

} // namespace OperatingSystem
