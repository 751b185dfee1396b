#include "common/SynchronizationClock.h"

#include "FakeSynchronizationClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Sync = Common::Synchronization;

namespace {

struct SleepCase {
    std::uint32_t milliseconds;
    std::uint64_t microseconds;
};

void PrintTo(const SleepCase& c, std::ostream* out) { *out << c.milliseconds << " ms"; }

class SleepTest : public ::testing::TestWithParam<SleepCase> {};

// Waits beyond about 71 minutes would wrap around in 32-bit microseconds.
INSTANTIATE_TEST_SUITE_P(Durations, SleepTest,
                         ::testing::Values(SleepCase{0, 0}, SleepCase{100, 100000},
                                           SleepCase{5000000, 5000000000ULL},
                                           SleepCase{0xFFFFFFFFu, 4294967295000ULL}));

TEST_P(SleepTest, AsksTheClockForTheWholeWait)
{
    FakeSynchronizationClock clock;
    Sync::sleep(GetParam().milliseconds);
    EXPECT_EQ(clock.sleeps, std::vector<std::uint64_t>{GetParam().microseconds});
}

TEST(SynchronizationClock, NullRestoresTheRealClock)
{
    Sync::Clock* fake = nullptr;
    {
        FakeSynchronizationClock clock;
        fake = &Sync::currentClock();
        EXPECT_EQ(fake, &clock);
    }
    EXPECT_NE(&Sync::currentClock(), fake);
    EXPECT_GE(Sync::currentClock().processorMicroseconds(), 0);
}

} // namespace
