#pragma once

#include <cstdint>

namespace Common::Synchronization {

inline constexpr std::int64_t MICROSECONDS_PER_SECOND = 1000000;

// The time source behind the sleeps and the processor-time stopwatch. The process uses the
// real one unless another is installed, so that tests can run without waiting.
class Clock {
public:
    virtual ~Clock() = default;

    // Suspends the calling thread for the given time.
    virtual void sleepMicroseconds(std::uint64_t microseconds) = 0;
    // The processor time used so far by the whole process (all threads).
    virtual std::int64_t processorMicroseconds() = 0;
};

// The clock in force.
Clock& currentClock();

// Installs the clock that serves from now on; null restores the real clock. The clock must
// outlive its use.
void setClock(Clock* clock);

// Suspends the calling thread for the given milliseconds.
void sleep(std::uint32_t milliseconds);

} // namespace Common::Synchronization
