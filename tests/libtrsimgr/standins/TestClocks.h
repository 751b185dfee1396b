#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "libtrsimgr/DATA/Clock.h"

namespace TrsimgrTest {

// A clock whose time passes only by waiting: every wait advances it by its duration at once
// (with a short real pause, so that other threads get to run). Requests polled by the
// executor time out without waiting in real time.
class SteppingClock : public OperatingSystem::Clock {
public:
    explicit SteppingClock(std::int64_t start = 1700000000);

    std::int64_t now() const override;
    void wait(std::uint64_t microseconds, OperatingSystem::WakeSignal* wake) override;

    std::uint64_t waits() const;
    // The time all waits together have advanced the clock by.
    std::uint64_t waitedMicroseconds() const;

private:
    mutable std::mutex m_mutex;
    std::uint64_t m_start;
    std::uint64_t m_microseconds;
    std::uint64_t m_waits = 0;
};

// A clock that stands still until the test advances it; a wait returns when the clock has
// reached its end or its wake signal is raised.
class ManualClock : public OperatingSystem::Clock {
public:
    explicit ManualClock(std::int64_t start = 1700000000);

    std::int64_t now() const override;
    void wait(std::uint64_t microseconds, OperatingSystem::WakeSignal* wake) override;

    void advance(std::int64_t seconds);
    // Blocks until `count` waits have begun since the clock was made; false when that does not
    // happen within a generous real-time bound (so a broken test fails instead of hanging).
    bool awaitWaitsBegun(int count) const;
    int waitsBegun() const;

private:
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::uint64_t m_microseconds;
    int m_waitsBegun = 0;
};

// Installs a clock for the life of a scope.
class ScopedClock {
public:
    explicit ScopedClock(OperatingSystem::Clock& clock) : m_previous(OperatingSystem::setClock(&clock)) {}
    ~ScopedClock() { OperatingSystem::setClock(m_previous); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    OperatingSystem::Clock* m_previous;
};

} // namespace TrsimgrTest
