/*
 * Drives an event source through the path from a library notification to the lines a subscriber
 * logs. Start gives the source a record and a thread; the thread registers its callback with the
 * fake library and sleeps on a test-controlled clock. A notification marks the thread, which
 * refreshes its snapshot at the next poll and reports the differences to the subscribers. Stop
 * ends the thread, which removes its registrations. The tests must wait until the thread sleeps or
 * has ended before they read what the library recorded, since both sides use that list.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "FakeLibrary.h"
#include "ModelTrees.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageControlNames.h"
#include "operations/control/EventRegistrationRecords.h"
#include "operations/control/EventSourceRadiVuraziz.h"
#include "operations/control/IMEventThread.h"
#include "schema/ModRoot.h"

namespace {

using namespace EventTest;
namespace Event = Interface::MAVEMod::Event;
using DevicePtr = Common::shared_ptr<Core::Device>;
using SubscriberPtr = Common::shared_ptr<Core::EventSubscriber>;
using Operations::EventDeregistrationRecord;
using Operations::EventRegistrationRecord;

constexpr std::uint32_t REGISTER = 0x6003;
constexpr std::uint32_t DEREGISTER = 0x6004;

// A null text gives an empty attribute set, which stands for a start without the setting, unlike a
// start with the text "0".
Core::EventSourceAttributes Tolerance(const char* text)
{
    Core::EventSourceAttributes attributes;
    if (text != nullptr) {
        attributes[Interface::StorageMod::EventSourceRadiVuraziz::ATTR_NAME_DELAY_TOLERANCE] = Core::AttributeValue(text);
    }
    return attributes;
}

// What the change made by ChangeHardware looks like to subscriber s1, in the order of delivery.
// The first two characters are the subscriber's name, which another test swaps for s2.
const std::vector<std::string> CHANGE_EVENTS = {
    "s1 ATTR_VALUE_EVENT_QUALIFIER_CHANGED_DEVICE root,A ATTR_NAME_STATUS",
    "s1 ATTR_VALUE_EVENT_QUALIFIER_DELETED_DEVICE root,A,d2",
    "s1 ATTR_VALUE_EVENT_QUALIFIER_NEW_DEVICE root,B",
};

// The watched tree; the fake library records the registrations.
class InformationManagerEventTest : public TransportTest::FakeLibraryTest, protected WatchedTree {
protected:
    void SetUp() override
    {
        FakeLibraryTest::SetUp();
        BuildTree();
    }

    void TearDown() override
    {
        // Order matters: the freed clock lets a thread that still sleeps wake and end while the
        // source goes away, and the tree and the fake library are taken down after the source that
        // uses them.
        clock.SetFree(true);
        source.reset();
        ReleaseTree();
        FakeLibraryTest::TearDown();
    }

    void Start(const DevicePtr& device, const SubscriberPtr& subscriber, const char* tolerance = "5000")
    {
        Core::EventSourceAttributes attributes = Tolerance(tolerance);
        source->Start(attributes, device, subscriber, Core::EventContext());
    }

    // Stops while letting a waiting thread see its flag.
    void Stop(const DevicePtr& device, const SubscriberPtr& subscriber)
    {
        clock.SetFree(true);
        source->Stop(device, subscriber);
        // Puts the clock back under the test's control, so that a thread started later sleeps
        // until the test advances it.
        clock.SetFree(false);
    }

    // The registration records the library received, in order. Read only while the threads
    // sleep or after they ended.
    std::vector<EventRegistrationRecord> Registrations() const
    {
        std::vector<EventRegistrationRecord> records;
        for (const FakeReveVad::Call& call : model->calls) {
            if (call.function == "ReveVadSetObjectInfo" && call.code == REGISTER) {
                EXPECT_EQ(call.handle, nullptr);
                EXPECT_EQ(call.data.size(), sizeof(EventRegistrationRecord));
                EventRegistrationRecord record{};
                // Bounded by both sizes: the EXPECT above reports a wrong size but does not stop,
                // and a short call then leaves the rest of the record zero.
                std::memcpy(&record, call.data.data(), std::min(sizeof record, call.data.size()));
                records.push_back(record);
            }
        }
        return records;
    }

    // The counterpart of Registrations for the removals, also in call order and with the same rule
    // on when it may be read.
    std::vector<EventDeregistrationRecord> Deregistrations() const
    {
        std::vector<EventDeregistrationRecord> records;
        for (const FakeReveVad::Call& call : model->calls) {
            if (call.function == "ReveVadSetObjectInfo" && call.code == DEREGISTER) {
                EventDeregistrationRecord record{};
                std::memcpy(&record, call.data.data(), std::min(sizeof record, call.data.size()));
                records.push_back(record);
            }
        }
        return records;
    }

    // Calls the registered callback as the library does after a change.
    void Notify()
    {
        const std::vector<EventRegistrationRecord> records = Registrations();
        // Guards the back() calls below, which need a non-empty list. A failure leaves this
        // helper, not the test that called it.
        ASSERT_FALSE(records.empty());
        // The last registration belongs to the newest thread, so after a restart the callback gets
        // that thread's context rather than one from an ended thread.
        records.back().callback(records.back().kind, nullptr, nullptr, records.back().context);
    }

    std::unique_ptr<EventSourceRadiVuraziz> source{new EventSourceRadiVuraziz};
};

TEST_F(InformationManagerEventTest, IsSourceForTheRootOnly)
{
    const DevicePtr schemaRoot = (new Schema::ModRoot)->GetSharedPtr();
    EXPECT_TRUE(source->IsSourceFor(schemaRoot));
    EXPECT_FALSE(source->IsSourceFor(controller));
    EXPECT_FALSE(source->IsSourceFor(DevicePtr()));
}

TEST_F(InformationManagerEventTest, ToleranceIsSetByTheFirstStartAndThenOnlyLowered)
{
    struct Case {
        std::vector<const char*> texts; // null: no setting
        std::vector<std::uint32_t> tolerances;
    };
    // In the second row 5000 is set first, 3000 lowers it, 8000 is higher and ignored, and 0 is
    // ignored although it is lower. In the first row a start without the setting fixes 0, which
    // 5000 cannot raise. The last two rows show the parsing: "250ms" counts as 250 and "  +70" as
    // 70, while "abc" and "-1" change nothing.
    const Case cases[] = {
        {{nullptr, "5000"}, {0, 0}},
        {{"5000", "3000", "8000", "0"}, {5000, 3000, 3000, 3000}},
        {{"400000"}, {400000}},
        {{"300001", "900000"}, {300001, 900000}},
        {{"250ms", "abc"}, {250, 250}},
        {{"  +70", "-1"}, {70, 70}},
    };
    for (const Case& test : cases) {
        source.reset(new EventSourceRadiVuraziz);
        const SubscriberPtr subscriber = Subscriber(log, "s1");
        for (std::size_t i = 0; i < test.texts.size(); ++i) {
            Start(root, subscriber, test.texts[i]);
            EXPECT_EQ(source->GetDelayTolerance(), test.tolerances[i]) << "start " << i;
        }
        // Several starts on one device share a record, and one stop by their common subscriber
        // removes it.
        EXPECT_EQ(source->GetRecordCount(), 1u);
        Stop(root, subscriber);
        EXPECT_EQ(source->GetRecordCount(), 0u);
    }
}

TEST_F(InformationManagerEventTest, ThreadRegistersBothKindsWithTheToleranceInSecondsAndRemovesThem)
{
    struct Case {
        const char* tolerance;
        std::uint32_t seconds;
    };
    // Milliseconds are cut down to whole seconds, not rounded: 999 gives 0 and 300001 gives 300.
    for (const Case& test : {Case{"999", 0}, Case{"300001", 300}, Case{"5000", 5}}) {
        // The library outlives each round, so its list is emptied while no thread runs; otherwise
        // the counts of 2 below would include earlier rounds.
        model->calls.clear();
        source.reset(new EventSourceRadiVuraziz);
        const SubscriberPtr subscriber = Subscriber(log, "s1");
        Start(root, subscriber, test.tolerance);
        // A sleeping thread has finished registering, so the stop cannot overtake the
        // registration.
        clock.WaitForSleeper();
        Stop(root, subscriber);

        const std::vector<EventRegistrationRecord> registered = Registrations();
        ASSERT_EQ(registered.size(), 2u) << test.tolerance;
        EXPECT_EQ(registered[0].kind, 1u);
        EXPECT_EQ(registered[1].kind, 2u);
        EXPECT_EQ(registered[0].intervalSeconds, test.seconds) << test.tolerance;
        EXPECT_EQ(registered[0].callback, &IMEventCallBack);
        const std::vector<EventDeregistrationRecord> removed = Deregistrations();
        ASSERT_EQ(removed.size(), 2u);
        EXPECT_EQ(removed[0].kind, 1u);
        EXPECT_EQ(removed[1].kind, 2u);
        // The packed record's address is copied out before it is compared.
        const void* const removedContext = removed[0].context;
        const void* const registeredContext = registered[0].context;
        // The removal must carry the same context as the registration it undoes.
        EXPECT_EQ(removedContext, registeredContext);
    }
}

TEST_F(InformationManagerEventTest, ANotificationRefreshesTheSnapshotAndLeavesTheLiveTreeAlone)
{
    const SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(root, subscriber);
    clock.WaitForSleeper();
    ChangeHardware();

    // Lets far more than the start's tolerance of time go by in polls, to show that time alone
    // causes no refresh.
    clock.AdvanceAndSettle(5000);
    EXPECT_TRUE(log.Entries().empty()) << "no refresh without a notification";

    Notify();
    clock.AdvanceAndSettle(IMEventThread::POLL_MILLISECONDS);
    EXPECT_EQ(Summarise(log.Entries()), CHANGE_EVENTS);
    // The events announced root,B and a new status for A, yet the live tree still holds A alone
    // with its old status: the changes went into the snapshot.
    EXPECT_EQ(CoreTest::ChildKeys(*root), std::vector<std::string>{"A"});
    EXPECT_EQ(controller->GetValueFor(TEST_STATUS), "OK");

    clock.AdvanceAndSettle(IMEventThread::POLL_MILLISECONDS);
    EXPECT_EQ(log.Entries().size(), 3u) << "the notification is cleared by its refresh";
    Stop(root, subscriber);
}

TEST_F(InformationManagerEventTest, SubscribersShareOneThreadAndEachGetsTheEventsInTurn)
{
    const SubscriberPtr first = Subscriber(log, "s1");
    const SubscriberPtr second = Subscriber(log, "s2");
    Start(root, first);
    Start(root, second);
    EXPECT_EQ(source->GetRecordCount(), 1u);
    clock.WaitForSleeper();
    // The two entries are the two event kinds of a single thread; a thread per subscriber would
    // have made four.
    EXPECT_EQ(Registrations().size(), 2u) << "one thread registers";
    ChangeHardware();

    Notify();
    clock.AdvanceAndSettle(IMEventThread::POLL_MILLISECONDS);
    // The three lines for s1 come first, then the same three for s2. Dropping two characters
    // removes the old name, so "s1 ATTR..." becomes "s2 ATTR...".
    std::vector<std::string> expected = CHANGE_EVENTS;
    for (const std::string& line : CHANGE_EVENTS) {
        expected.push_back("s2" + line.substr(2));
    }
    EXPECT_EQ(Summarise(log.Entries()), expected);

    Stop(root, first);
    EXPECT_EQ(source->GetRecordCount(), 1u);
    Stop(root, second);
    EXPECT_EQ(source->GetRecordCount(), 0u);
}

TEST_F(InformationManagerEventTest, OneStopRemovesEveryEntryOfTheSubscriberAndANewStartMakesANewThread)
{
    const SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(root, subscriber);
    Start(root, subscriber);
    // A stop has to match both device and subscriber: this one has the right device with another
    // subscriber, the next one the right subscriber with another device.
    Stop(root, Subscriber(log, "other"));
    Stop(controller, subscriber);
    EXPECT_EQ(source->GetRecordCount(), 1u) << "stops that match nothing change nothing";
    Stop(root, subscriber);
    EXPECT_EQ(source->GetRecordCount(), 0u);

    Start(root, subscriber);
    clock.WaitForSleeper();
    // Two kinds from the first thread and two from the second, as the recorded calls were not
    // cleared in between.
    EXPECT_EQ(Registrations().size(), 4u);
    Stop(root, subscriber);
}

// A stop that held the source lock while waiting for the thread would never end: the thread
// has a notification and needs that lock for its refresh.
TEST_F(InformationManagerEventTest, StopReleasesTheSourceLockBeforeWaitingForTheThread)
{
    Common::shared_ptr<GatedDevice> gated(new GatedDevice("G"));
    root->PublishDevice(gated);
    const SubscriberPtr subscriber = Subscriber(log, "s1");
    Start(gated, subscriber);
    clock.WaitForSleeper();
    Notify();

    gated->Arm();
    // Runs on its own thread because the gate holds it inside the watched device until LetGo.
    std::future<void> stopped = std::async(std::launch::async, [&] { source->Stop(gated, subscriber); });
    ASSERT_TRUE(gated->WaitUntilInside()) << "the stop never asked for the watched device";
    // With the stop held at the gate, the watching thread is woken with its notification pending.
    // Waiting until nobody sleeps makes sure it has left its sleep before the stop goes on, which
    // is the overlap the test needs.
    clock.Advance(IMEventThread::POLL_MILLISECONDS);
    clock.WaitForNoSleeper();
    // From here on no sleep can hold the thread back, so a stop that does not end points to the
    // lock.
    clock.SetFree(true);
    gated->LetGo();
    ExpectEnds(stopped, "the stop");
    EXPECT_EQ(source->GetRecordCount(), 0u);
}

// The thread alone, started on the controller: notifications before it wakes are coalesced,
// and it ends without refreshing once the watched device has left the live tree.
TEST_F(InformationManagerEventTest, NotificationsBeforeTheThreadWakesGiveOneRefresh)
{
    Common::shared_ptr<EventWatchRunning> running(new EventWatchRunning(true));
    const std::atomic<std::uint32_t> tolerance{0};
    Common::shared_ptr<EventWatchSubscriptions> subscribers(new EventWatchSubscriptions);
    // The body is also the context handed to the callback below, so it has to outlive the thread
    // that runs it.
    IMEventThread body(running, &tolerance, controller, subscribers);
    Common::Synchronization::Thread thread(body);
    clock.WaitForSleeper();

    // Both kinds arrive during one sleep and mark the same pending state, so the next poll
    // refreshes once, not twice.
    IMEventCallBack(1, nullptr, nullptr, &body);
    IMEventCallBack(2, nullptr, nullptr, &body);
    clock.AdvanceAndSettle(IMEventThread::POLL_MILLISECONDS);
    EXPECT_EQ(body.GetRefreshCount(), 1u);
    EXPECT_FALSE(body.IsEventPending());

    // The running flag stays true to the end of the test, so the join returns because the thread
    // itself notices that its device is gone.
    root->UnpublishDevice(controller);
    IMEventCallBack(1, nullptr, nullptr, &body);
    clock.SetFree(true);
    thread.join();
    EXPECT_EQ(body.GetRefreshCount(), 1u) << "a device out of the tree is not refreshed";
}

} // namespace
