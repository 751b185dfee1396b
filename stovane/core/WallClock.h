#pragma once

#include <cstdint>

namespace Core {

// The calendar clock behind event time stamps and the poll waits of the event sources. The
// process uses the system clock unless another is installed, so that tests can move time on
// without waiting.
class WallClock {
public:
    virtual ~WallClock() = default;

    // Whole seconds since the epoch.
    virtual std::int64_t secondsSinceEpoch() = 0;
};

// The clock in force.
WallClock& currentWallClock();

// Installs the clock that serves from now on; null restores the system clock. The clock
// must outlive its use.
void setWallClock(WallClock* clock);

}  // namespace Core
