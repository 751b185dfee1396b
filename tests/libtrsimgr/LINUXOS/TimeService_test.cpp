/*
 * Runs the time service on a test clock put in place of the real one, so stamps, elapsed time and
 * sleeps have exact values. A sleep is measured by how far the clock has moved afterwards.
 */
#include <cstdlib>
#include <ctime>
#include <type_traits>

#include <gtest/gtest.h>

#include "libtrsimgr/LINUXOS/TimeServiceImpl.h"
#include "standins/TestClocks.h"

using OperatingSystem::TimeServiceImpl;

namespace {

// The counted pointer deletes a time service through its base.
static_assert(std::has_virtual_destructor_v<OperatingSystem::TimeService>);

// 2026-01-05 14:03:09 UTC.
constexpr std::int64_t januaryFifth = 1767621789;

class TimeService : public ::testing::Test {
protected:
    TrsimgrTest::SteppingClock clock{januaryFifth};
    // Declared after the clock it refers to, so it is destroyed before that clock.
    TrsimgrTest::ScopedClock installed{clock};
    TimeServiceImpl service;
};

} // namespace

TEST_F(TimeService, StampsTheLocalTime)
{
    // The stamp is in local time, so the zone is fixed before it is taken.
    setenv("TZ", "UTC", 1);
    tzset();
    const ReveVad::REVEVAD_TIME stamp = service.time();
    // Years count from 1900 and months from 0, so January 2026 is 126 and 0.
    EXPECT_EQ(+stamp.yearsSince1900, 126);
    EXPECT_EQ(+stamp.month, 0);
    EXPECT_EQ(+stamp.day, 5);
    EXPECT_EQ(+stamp.hour, 14);
    EXPECT_EQ(+stamp.minute, 3);
    EXPECT_EQ(+stamp.second, 9);
    EXPECT_EQ(+stamp.secondsSinceEpoch, januaryFifth);
}

TEST_F(TimeService, CountsWholeSecondsSinceAStamp)
{
    ReveVad::REVEVAD_TIME stamp = service.time();
    EXPECT_EQ(service.secElapsed(stamp), 0);
    stamp.secondsSinceEpoch -= 90;
    EXPECT_EQ(service.secElapsed(stamp), 90);
}

TEST_F(TimeService, SleepsOnlyForAtLeastOneSecond)
{
    EXPECT_FALSE(service.sleep(0));
    EXPECT_FALSE(service.sleep(-3));
    EXPECT_EQ(clock.now(), januaryFifth);
    EXPECT_TRUE(service.sleep(2));
    EXPECT_EQ(clock.now(), januaryFifth + 2);
}

TEST_F(TimeService, ARaisedSignalEndsASleepAtOnce)
{
    // With this clock in place, an unchanged time shows that none of the 100000 seconds passed.
    TrsimgrTest::ManualClock manual(januaryFifth);
    TrsimgrTest::ScopedClock standing(manual);
    OperatingSystem::WakeSignal wake;
    wake.raise();
    EXPECT_TRUE(service.sleep(100000, wake));
    EXPECT_EQ(manual.now(), januaryFifth);
}
