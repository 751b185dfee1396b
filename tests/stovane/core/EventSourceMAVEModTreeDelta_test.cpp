#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "EventTestSupport.h"
#include "ModelTrees.h"
#include "core/EventSourceMAVEModTreeDelta.h"
#include "core/Time.h"
#include "interface/MAVEModNames.h"

namespace {

using namespace EventTest;
namespace Event = Interface::MAVEMod::Event;
using DevicePtr = Common::shared_ptr<Core::Device>;
using SubscriberPtr = Common::shared_ptr<Core::EventSubscriber>;

using SourceLock = Common::Synchronization::ScopedMutexLock<EventSourceMAVEModTreeDelta::Mutex>;
using Summary = std::vector<std::string>;

Core::EventSourceAttributes Interval(const char* text)
{
    Core::EventSourceAttributes attributes;
    if (text != nullptr) {
        attributes[Interface::MAVEMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY] = Core::AttributeValue(text);
    }
    return attributes;
}

// The watched tree and one tree-delta source.
class TreeDeltaTest : public ::testing::Test, protected WatchedTree {
protected:
    void SetUp() override { BuildTree(); }

    void TearDown() override
    {
        clock.SetFree(true);
        source.reset();
        ReleaseTree();
    }

    void Start(const DevicePtr& device, const SubscriberPtr& subscriber, const char* interval = "5000")
    {
        Core::EventSourceAttributes attributes = Interval(interval);
        source->Start(attributes, device, subscriber, Core::EventContext());
    }

    // Stops while letting a waiting poller see its flag.
    void Stop(const DevicePtr& device, const SubscriberPtr& subscriber)
    {
        clock.SetFree(true);
        source->Stop(device, subscriber);
        clock.SetFree(false);
    }

    std::unique_ptr<EventSourceMAVEModTreeDelta> source{new EventSourceMAVEModTreeDelta};
};

const Summary CHANGE_EVENTS = {
    "s1 ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE root,A ATTR_NAME_STATUS",
    "s1 ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE root,A,d2",
    "s1 ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE root,B",
};

TEST_F(TreeDeltaTest, IsSourceForTheRootOnly)
{
    EXPECT_TRUE(source->IsSourceFor(root));
    EXPECT_FALSE(source->IsSourceFor(controller));
    EXPECT_FALSE(source->IsSourceFor(DevicePtr()));
}

TEST_F(TreeDeltaTest, PollReportsTheChangesOfTheHardwareAndLeavesTheLiveTreeAlone)
{
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(root, subscriber);
    clock.WaitForSleeper();
    ChangeHardware();

    clock.AdvanceAndSettle(5000);

    const auto entries = log.Entries();
    EXPECT_EQ(Summarise(entries), CHANGE_EVENTS);
    ASSERT_EQ(entries.size(), 3u);
    const EventRecord& changed = entries[0].second;
    EXPECT_EQ(changed.at(Event::ATTR_NAME_OLD_VALUE), "OK");
    EXPECT_EQ(changed.at(Event::ATTR_NAME_NEW_VALUE), "FAILED");
    EXPECT_EQ(changed.at(Event::ATTR_NAME_TYPE), TEST_CONTROLLER);
    const EventRecord& deleted = entries[1].second;
    EXPECT_EQ(deleted.at(Event::ATTR_NAME_TYPE), TEST_DRIVE);
    EXPECT_EQ(deleted.at(Event::ATTR_NAME_EVENT_TIME_STAMP),
              Common::time(ManualClock::START_SECONDS + 5).toString().c_str());
    EXPECT_EQ(CoreTest::ChildKeys(*root), std::vector<std::string>{"A"});
    EXPECT_EQ(controller->GetValueFor(TEST_STATUS), "OK");

    clock.AdvanceAndSettle(5000);
    EXPECT_EQ(log.Entries().size(), 3u) << "an unchanged tree yields no events";
    Stop(root, subscriber);
    EXPECT_EQ(source->GetWatchCount(), 0u);
}

TEST_F(TreeDeltaTest, WatchOfADeviceBelowTheRootRefreshesOnlyItsSubtree)
{
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(controller, subscriber);
    clock.WaitForSleeper();
    ChangeHardware();

    clock.AdvanceAndSettle(5000);

    // The controller's status comes from the root's discovery, which this watch does not run.
    EXPECT_EQ(Summarise(log.Entries()), Summary{CHANGE_EVENTS[1]});
    Stop(controller, subscriber);
}

TEST_F(TreeDeltaTest, IntervalIsSetByTheFirstUsableSettingAndThenOnlyLowered)
{
    struct Case {
        std::vector<const char*> texts;  // null: no setting
        std::vector<std::uint32_t> intervals;
    };
    const std::uint32_t unset = EventSourceMAVEModTreeDelta::POLL_INTERVAL_NOT_SET;
    const Case cases[] = {
        {{"5000", "2000", "9000", "0"}, {5000, 2000, 2000, 2000}},
        {{nullptr, "3000"}, {unset, 3000}},
        {{"", "abc", "0", "7000"}, {unset, unset, unset, 7000}},
        {{"250 ms"}, {250}},
    };
    for (const Case& test : cases) {
        source.reset(new EventSourceMAVEModTreeDelta);
        SubscriberPtr subscriber = Subscriber(log, "s1");
        for (std::size_t i = 0; i < test.texts.size(); ++i) {
            Start(root, subscriber, test.texts[i]);
            EXPECT_EQ(source->GetPollInterval(), test.intervals[i]) << "setting " << i;
        }
        EXPECT_EQ(source->GetWatchCount(), 1u);
        Stop(root, subscriber);
    }
}

TEST_F(TreeDeltaTest, MissingSettingIsAddedEmptyToTheGivenMap)
{
    Core::EventSourceAttributes attributes;
    SubscriberPtr subscriber = Subscriber(log, "s1");
    source->Start(attributes, root, subscriber, Core::EventContext());
    const auto entry = attributes.find(Interface::MAVEMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY);
    ASSERT_NE(entry, attributes.end());
    EXPECT_EQ(entry->second.toString(), "");
    Stop(root, subscriber);
}

// Without a usable interval the poller waits the longest interval instead of polling
// without pause.
TEST_F(TreeDeltaTest, UnsetIntervalDoesNotPollContinuously)
{
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(root, subscriber, "0");
    clock.WaitForSleeper();
    ChangeHardware();

    clock.AdvanceAndSettle(1000);
    EXPECT_TRUE(log.Entries().empty());

    clock.AdvanceAndSettle(EventSourceMAVEModTreeDelta::POLL_INTERVAL_NOT_SET);
    EXPECT_EQ(log.Entries().size(), 3u);
    Stop(root, subscriber);
}

TEST_F(TreeDeltaTest, PollStartsOnceTheWholeSecondsPassedReachTheInterval)
{
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(root, subscriber, "1500");
    clock.WaitForSleeper();
    ChangeHardware();

    clock.AdvanceAndSettle(1000);
    EXPECT_TRUE(log.Entries().empty());
    clock.AdvanceAndSettle(1000);
    EXPECT_EQ(log.Entries().size(), 3u);
    Stop(root, subscriber);
}

TEST_F(TreeDeltaTest, SubscribersShareOneWatchAndGetEachPollInTurn)
{
    SubscriberPtr first = Subscriber(log, "s1");
    SubscriberPtr second = Subscriber(log, "s2");
    Start(root, first);
    Start(root, second);
    EXPECT_EQ(source->GetWatchCount(), 1u);
    clock.WaitForSleeper();
    ChangeHardware();

    clock.AdvanceAndSettle(5000);

    Summary expected = CHANGE_EVENTS;
    for (const std::string& line : CHANGE_EVENTS) {
        expected.push_back("s2" + line.substr(2));
    }
    EXPECT_EQ(Summarise(log.Entries()), expected);

    Stop(root, first);
    EXPECT_EQ(source->GetWatchCount(), 1u);
    // The stop let the poller run freely; it must be asleep again before the time moves, or
    // it could measure the interval against the time before the move and not poll.
    clock.WaitForSleeper();
    hardware.Set("root", {Controller("A", "OK"), Controller("B", "OK")});
    clock.AdvanceAndSettle(5000);
    const auto entries = log.Entries();
    ASSERT_EQ(entries.size(), expected.size() + 1);
    EXPECT_EQ(entries.back().first, "s2");

    Stop(root, second);
    EXPECT_EQ(source->GetWatchCount(), 0u);
}

TEST_F(TreeDeltaTest, SubscriberStartedTwiceGetsEveryEventTwiceAndOneStopEndsTheWatch)
{
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(root, subscriber);
    Start(root, subscriber);
    clock.WaitForSleeper();
    ChangeHardware();

    clock.AdvanceAndSettle(5000);

    Summary expected = CHANGE_EVENTS;
    expected.insert(expected.end(), CHANGE_EVENTS.begin(), CHANGE_EVENTS.end());
    EXPECT_EQ(Summarise(log.Entries()), expected);
    Stop(root, subscriber);
    EXPECT_EQ(source->GetWatchCount(), 0u);
}

TEST_F(TreeDeltaTest, StopsThatMatchNothingChangeNothing)
{
    SubscriberPtr subscriber = Subscriber(log, "s1");
    source->Stop(root, subscriber);
    Start(root, subscriber);
    Stop(controller, subscriber);
    Stop(root, Subscriber(log, "other"));
    EXPECT_EQ(source->GetWatchCount(), 1u);
    Stop(root, subscriber);
    EXPECT_EQ(source->GetWatchCount(), 0u);
}

TEST_F(TreeDeltaTest, NewWatchComparesAgainstAFreshCopyOfTheLiveTree)
{
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(root, subscriber);
    clock.WaitForSleeper();
    ChangeHardware();
    clock.AdvanceAndSettle(5000);
    Stop(root, subscriber);

    Start(root, subscriber);
    clock.WaitForSleeper();
    clock.AdvanceAndSettle(5000);

    Summary expected = CHANGE_EVENTS;
    expected.insert(expected.end(), CHANGE_EVENTS.begin(), CHANGE_EVENTS.end());
    EXPECT_EQ(Summarise(log.Entries()), expected);
    Stop(root, subscriber);
}

TEST_F(TreeDeltaTest, StopDuringAWaitDoesNotWaitForTheInterval)
{
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(root, subscriber, "300000");
    clock.WaitForSleeper();

    std::future<void> stopped = std::async(std::launch::async, [&] { source->Stop(root, subscriber); });
    const auto done = [&] { return stopped.wait_for(std::chrono::seconds(0)) == std::future_status::ready; };
    const auto deadline = std::chrono::steady_clock::now() + HANG_BOUND;
    const auto inTime = [&] { return std::chrono::steady_clock::now() < deadline; };
    int steps = 0;
    while (!done() && inTime()) {
        const std::uint64_t begun = clock.SleepsBegun();
        clock.Advance(100);
        ++steps;
        while (!done() && clock.SleepsBegun() == begun && inTime()) {
            std::this_thread::yield();
        }
    }
    clock.SetFree(true);
    ExpectEnds(stopped, "the stop");
    EXPECT_LT(steps, 3000);
    EXPECT_EQ(source->GetWatchCount(), 0u);
}

// The poller has finished its wait and needs the source lock for its poll while the stop holds
// that lock: the stop must let the lock go before it waits for the poller's thread.
TEST_F(TreeDeltaTest, StopReleasesTheSourceLockBeforeWaitingForThePoller)
{
    Common::shared_ptr<GatedDevice> gated(new GatedDevice("G"));
    root->PublishDevice(gated);
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(gated, subscriber, "1000");
    clock.WaitForSleeper();

    gated->Arm();
    std::future<void> stopped = std::async(std::launch::async, [&] { source->Stop(gated, subscriber); });
    ASSERT_TRUE(gated->WaitUntilInside()) << "the stop never asked for the watched device";
    clock.Advance(1000);
    clock.WaitForNoSleeper();
    clock.SetFree(true);
    gated->LetGo();
    ExpectEnds(stopped, "the stop");
    EXPECT_EQ(source->GetWatchCount(), 0u);
}

TEST_F(TreeDeltaTest, PollerEndsWithoutPollingWhenTheWatchedDeviceLeavesTheLiveTree)
{
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(controller, subscriber);
    clock.WaitForSleeper();
    ChangeHardware();
    root->UnpublishDevice(controller);
    const std::uint64_t begun = clock.SleepsBegun();

    // The stop holds the source lock from before the poller's wait ends until the poller's
    // thread has ended, and the clock stands still: a poller that polled again (it would need
    // the lock) or waited again would never end.
    std::promise<void> held;
    std::promise<void> proceed;
    std::future<void> stopped = std::async(std::launch::async, [&] {
        const Common::shared_ptr<EventSourceMAVEModTreeDelta::Mutex> mutex = EventSourceMAVEModTreeDelta::GetMutex();
        const SourceLock lock(*mutex);
        held.set_value();
        proceed.get_future().wait();
        EXPECT_EQ(source->GetWatchCount(), 1u) << "the watch stays until its last stop";
        source->Stop(controller, subscriber);
    });
    std::future<void> lockHeld = held.get_future();
    ExpectEnds(lockHeld, "taking the source lock");
    clock.Advance(5000);
    clock.WaitForNoSleeper();
    proceed.set_value();
    ExpectEnds(stopped, "the stop of a poller whose device left the live tree");

    EXPECT_EQ(clock.SleepsBegun(), begun) << "the poller waits no more";
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(source->GetWatchCount(), 0u);
}

TEST_F(TreeDeltaTest, DestroyingTheSourceEndsTheWatchesLeft)
{
    const auto rootUsers = root.use_count();
    SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(root, subscriber);
    clock.WaitForSleeper();
    clock.SetFree(true);
    source.reset();
    clock.SetFree(false);
    EXPECT_EQ(subscriber.use_count(), 1u) << "the watch let the subscriber go";
    EXPECT_EQ(root.use_count(), rootUsers) << "the poller's thread has ended and let the tree go";
}

}  // namespace
