// Registrations and the event thread, over a clock that stands still until the test moves it.
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "libtrsimgr/BUSINESS/ReveVadEventSource.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/LINUXOS/OsInstance.h"
#include "standins/Eventually.h"
#include "standins/TestClocks.h"

using namespace ReveVad;

namespace {

struct Snapshot : MemoryManaged {};

// An event source that records every check: when, for which registration, on which thread,
// and whether it was a first check.
class RecordingSource : public ReveVadEventSource {
public:
    struct Check {
        void* context;
        std::int64_t time;
        std::thread::id thread;
        bool first;
    };

    explicit RecordingSource(const OperatingSystem::Clock& clock) : m_clock(clock) {}
    ~RecordingSource() override { stopEventThread(); }

    bool produceEvents(boost::shared_ptr<MemoryManaged> previous, boost::shared_ptr<MemoryManaged>& next,
                       REVEVAD_REG_EVENT* registration) override
    {
        if (registration->kind != EventKind::topologyChange && registration->kind != EventKind::firmwareEvent)
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_checks.push_back({registration->context, m_clock.now(), std::this_thread::get_id(), !previous});
        next.reset(new Snapshot);
        return true;
    }

    std::vector<Check> checks() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_checks;
    }

    // The times at which the event thread checked a registration.
    std::vector<std::int64_t> servedAt(void* context) const
    {
        std::vector<std::int64_t> times;
        for (const Check& check : checks()) {
            if (check.context == context && !check.first)
                times.push_back(check.time);
        }
        return times;
    }

private:
    const OperatingSystem::Clock& m_clock;
    mutable std::mutex m_mutex;
    std::vector<Check> m_checks;
};

std::uint32_t noCallback(std::uint32_t, void*, void*, void*)
{
    return 0;
}

class EventSource : public ::testing::Test {
protected:
    static void SetUpTestSuite() { OperatingSystem::OsInterface::setSource(&OperatingSystem::OsInstance); }

    std::uint32_t subscribe(std::uint32_t kind, std::uint32_t interval, void* context)
    {
        REVEVAD_REG_EVENT registration{kind, interval, &noCallback, context};
        return source.registerEvent(&registration);
    }

    std::uint32_t unsubscribe(std::uint32_t kind, void* context)
    {
        REVEVAD_DEREG_EVENT deregistration{kind, context};
        return source.deregisterEvent(&deregistration);
    }

    // Moves the clock on and waits until the event thread has run its cycle and sleeps again.
    void advanceOneCycle(std::int64_t seconds)
    {
        const int begun = clock.waitsBegun();
        clock.advance(seconds);
        ASSERT_TRUE(clock.awaitWaitsBegun(begun + 1));
    }

    TrsimgrTest::ManualClock clock;
    TrsimgrTest::ScopedClock installed{clock};
    RecordingSource source{clock};
    int a = 0;
    int b = 0;
};

} // namespace

TEST_F(EventSource, KindAndContextIdentifyARegistration)
{
    EXPECT_EQ(subscribe(EventKind::topologyChange, 5, &a), Result::success);
    EXPECT_EQ(subscribe(EventKind::firmwareEvent, 5, &a), Result::success);
    EXPECT_EQ(subscribe(EventKind::topologyChange, 5, &a), Result::invalidRequest);
    EXPECT_EQ(subscribe(EventKind::firmwareEvent, 7, &a), Result::invalidRequest);
    EXPECT_EQ(subscribe(EventKind::topologyChange, 5, &b), Result::success);
    EXPECT_EQ(unsubscribe(EventKind::firmwareEvent, &b), Result::invalidRequest);
    EXPECT_EQ(unsubscribe(EventKind::firmwareEvent, &a), Result::success);
    EXPECT_EQ(unsubscribe(EventKind::firmwareEvent, &a), Result::invalidRequest);
}

TEST_F(EventSource, AnUnknownKindIsRefusedAndStartsNoThread)
{
    EXPECT_EQ(subscribe(3, 5, &a), Result::invalidRequest);
    EXPECT_FALSE(source.eventThreadRunning());
    EXPECT_EQ(source.period(), ReveVadEventSource::initialPeriod);
}

TEST_F(EventSource, TheFirstRegistrationStartsTheThreadWhoseFirstCycleRunsAtOnce)
{
    const std::int64_t start = clock.now();
    ASSERT_EQ(subscribe(EventKind::topologyChange, 5, &a), Result::success);
    ASSERT_TRUE(clock.awaitWaitsBegun(1));
    const std::vector<RecordingSource::Check> checks = source.checks();
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_TRUE(checks[0].first);
    EXPECT_EQ(checks[0].thread, std::this_thread::get_id());
    EXPECT_FALSE(checks[1].first);
    EXPECT_NE(checks[1].thread, std::this_thread::get_id());
    EXPECT_EQ(checks[1].time, start);
}

TEST_F(EventSource, ALongerIntervalIsServedWhenOneMorePeriodWouldOvershootIt)
{
    ASSERT_EQ(subscribe(EventKind::topologyChange, 5, &a), Result::success);
    ASSERT_TRUE(clock.awaitWaitsBegun(1));
    const std::int64_t start = clock.now();
    ASSERT_EQ(subscribe(EventKind::firmwareEvent, 12, &b), Result::success);
    EXPECT_EQ(source.period(), 5u);
    for (int cycle = 0; cycle < 4; ++cycle)
        advanceOneCycle(5);
    EXPECT_EQ(source.servedAt(&b), (std::vector<std::int64_t>{start + 10, start + 20}));
    EXPECT_EQ(source.servedAt(&a).size(), 5u);
}

TEST_F(EventSource, AnIntervalOfZeroStillPausesBetweenCycles)
{
    ASSERT_EQ(subscribe(EventKind::topologyChange, 0, &a), Result::success);
    EXPECT_EQ(source.period(), 0u);
    ASSERT_TRUE(clock.awaitWaitsBegun(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(clock.waitsBegun(), 1);
    EXPECT_EQ(source.checks().size(), 2u);
    EXPECT_EQ(subscribe(EventKind::firmwareEvent, 3, &a), Result::success);
    advanceOneCycle(1);
    EXPECT_EQ(source.servedAt(&a).size(), 2u);
}

TEST_F(EventSource, RemovingTheShortestIntervalRaisesThePeriod)
{
    ASSERT_EQ(subscribe(EventKind::topologyChange, 5, &a), Result::success);
    ASSERT_EQ(subscribe(EventKind::firmwareEvent, 5, &a), Result::success);
    EXPECT_EQ(unsubscribe(EventKind::topologyChange, &a), Result::success);
    EXPECT_EQ(source.period(), ReveVadEventSource::periodAfterRemoval);
    ASSERT_EQ(subscribe(EventKind::topologyChange, 8, &b), Result::success);
    EXPECT_EQ(source.period(), 8u);
}

TEST_F(EventSource, TheThreadEndsAfterAnEmptyCycleAndOneMoreSleep)
{
    ASSERT_EQ(subscribe(EventKind::topologyChange, 5, &a), Result::success);
    ASSERT_TRUE(clock.awaitWaitsBegun(1));
    ASSERT_EQ(unsubscribe(EventKind::topologyChange, &a), Result::success);
    advanceOneCycle(5);
    EXPECT_TRUE(source.eventThreadRunning());
    clock.advance(ReveVadEventSource::periodAfterRemoval);
    EXPECT_TRUE(TrsimgrTest::eventually([this] { return !source.eventThreadRunning(); }));
    // A new registration starts a new thread.
    ASSERT_EQ(subscribe(EventKind::topologyChange, 5, &b), Result::success);
    ASSERT_TRUE(clock.awaitWaitsBegun(3));
    EXPECT_EQ(source.servedAt(&b).size(), 1u);
}

TEST_F(EventSource, ARegistrationWhileTheLastThreadSleepsKeepsThatThreadServing)
{
    ASSERT_EQ(subscribe(EventKind::topologyChange, 5, &a), Result::success);
    ASSERT_TRUE(clock.awaitWaitsBegun(1));
    const std::thread::id eventThread = source.checks().back().thread;
    ASSERT_EQ(unsubscribe(EventKind::topologyChange, &a), Result::success);
    ASSERT_EQ(subscribe(EventKind::topologyChange, 5, &b), Result::success);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Only the registration's own first check so far: no second thread serves it at once.
    EXPECT_TRUE(source.servedAt(&b).empty());
    advanceOneCycle(5);
    ASSERT_EQ(source.servedAt(&b).size(), 1u);
    EXPECT_EQ(source.checks().back().thread, eventThread);
}

TEST_F(EventSource, DestroyingTheSourceWakesAndJoinsASleepingThread)
{
    auto sleeping = std::make_unique<RecordingSource>(clock);
    REVEVAD_REG_EVENT registration{EventKind::topologyChange, 100, &noCallback, &a};
    ASSERT_EQ(sleeping->registerEvent(&registration), Result::success);
    ASSERT_TRUE(clock.awaitWaitsBegun(1));
    sleeping.reset();
    EXPECT_EQ(clock.waitsBegun(), 1);
}
