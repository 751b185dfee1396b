#pragma once

#include "common/SynchronizationClock.h"

#include <cstdint>
#include <vector>

// A clock that never waits: it records the sleeps asked of it and reports the processor time
// the test sets. It serves the process while the object lives.
class FakeSynchronizationClock : public Common::Synchronization::Clock {
public:
    FakeSynchronizationClock() { Common::Synchronization::setClock(this); }
    ~FakeSynchronizationClock() override { Common::Synchronization::setClock(nullptr); }

    void sleepMicroseconds(std::uint64_t microseconds) override { sleeps.push_back(microseconds); }
    std::int64_t processorMicroseconds() override { return processor; }

    std::vector<std::uint64_t> sleeps;
    std::int64_t processor = 0;
};
