#include "common/Timer.h"

#include "common/SynchronizationClock.h"
#include "FakeSynchronizationClock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

constexpr std::int64_t SECOND = Common::Synchronization::MICROSECONDS_PER_SECOND;

class TimerTest : public ::testing::Test {
protected:
    FakeSynchronizationClock m_clock;
};

TEST_F(TimerTest, MeasuresProcessorTimeFromConstruction)
{
    m_clock.processor = 7 * SECOND;
    const Common::Timer timer;
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 0.0);
    m_clock.processor += SECOND * 3 / 2;
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 1.5);
}

TEST_F(TimerTest, DoesNotGrowWhileTheProcessSleeps)
{
    const Common::Timer timer;
    Common::Synchronization::sleep(60000);
    EXPECT_EQ(m_clock.sleeps, std::vector<std::uint64_t>{60 * SECOND}) << "the minute was slept on the clock";
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 0.0);
}

TEST_F(TimerTest, StartMeasuresAfresh)
{
    Common::Timer timer;
    m_clock.processor = 10 * SECOND;
    timer.start();
    m_clock.processor += SECOND / 4;
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 0.25);
}

// 32-bit microsecond ticks would wrap after about 36 minutes of processor time.
TEST_F(TimerTest, MeasuresBeyondThirtyTwoBitTicks)
{
    m_clock.processor = 2000 * SECOND;
    const Common::Timer timer;
    m_clock.processor += 3000 * SECOND;
    EXPECT_DOUBLE_EQ(timer.elapsedSeconds(), 3000.0);
}

} // namespace
