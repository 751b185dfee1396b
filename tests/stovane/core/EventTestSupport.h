#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestDevices.h"
#include "ModelTrees.h"
#include "TestOperations.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "common/SynchronizationClock.h"
#include "core/AttributeSource.h"
#include "core/Device.h"
#include "core/EventSource.h"
#include "core/WallClock.h"
#include "interface/MAVEModNames.h"

// Clocks, subscribers and a scripted hardware for the event tests.
namespace EventTest {

// One event record as name -> text.
using EventRecord = std::map<std::string, std::string>;

inline EventRecord TextsOf(const Core::AttributeSource& source)
{
    EventRecord texts;
    for (auto entry = source.BeginAttribute(); entry != source.EndAttribute(); ++entry) {
        texts[entry->first.c_str()] = entry->second.toString().c_str();
    }
    return texts;
}

// Collects the events of several subscribers in one log, in arrival order.
class EventLog {
public:
    void Add(const std::string& subscriber, EventRecord record)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.emplace_back(subscriber, std::move(record));
    }
    std::vector<std::pair<std::string, EventRecord>> Entries()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }

private:
    std::mutex m_mutex;
    std::vector<std::pair<std::string, EventRecord>> m_entries;
};

class RecordingSubscriber : public Core::EventSubscriber {
public:
    RecordingSubscriber(EventLog& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void PublishEvent(const Core::AttributeSource& event) override { m_log.Add(m_name, TextsOf(event)); }

private:
    EventLog& m_log;
    std::string m_name;
};

inline Common::shared_ptr<Core::EventSubscriber> Subscriber(EventLog& log, const std::string& name)
{
    return Common::shared_ptr<Core::EventSubscriber>(new RecordingSubscriber(log, name));
}

// Longest a test waits for another thread. A wait that runs out means a thread hangs: the
// wait fails the test instead of hanging it.
inline constexpr std::chrono::seconds HANG_BOUND{20};

// Waits for a task run on another thread. A task that does not end within the bound is taken
// for a deadlock, which nothing can undo: the failure is reported and the program ends.
inline void ExpectEnds(std::future<void>& task, const char* what)
{
    if (task.wait_for(HANG_BOUND) == std::future_status::ready) {
        task.get();
        return;
    }
    ADD_FAILURE() << what << " did not end within " << HANG_BOUND.count() << " s: deadlock";
    std::fflush(stdout);
    std::_Exit(EXIT_FAILURE);
}

// A clock that moves only when the test says so. Sleeps block until the test has moved the
// time past their end; in free mode they return at once without moving it, so that a
// poller that is being stopped can see its flag.
class ManualClock : public Common::Synchronization::Clock, public Core::WallClock {
public:
    static constexpr std::int64_t START_SECONDS = 1262304000;

    ManualClock()
    {
        Common::Synchronization::setClock(this);
        Core::setWallClock(this);
    }
    ~ManualClock() override
    {
        Common::Synchronization::setClock(nullptr);
        Core::setWallClock(nullptr);
    }

    void sleepMicroseconds(std::uint64_t microseconds) override
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::int64_t wake = m_now + static_cast<std::int64_t>(microseconds);
        ++m_sleepsBegun;
        ++m_sleepers;
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_free || m_now >= wake; });
        --m_sleepers;
        m_changed.notify_all();
    }
    std::int64_t processorMicroseconds() override { return 0; }
    std::int64_t secondsSinceEpoch() override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_now / Common::Synchronization::MICROSECONDS_PER_SECOND;
    }

    // Moves the time on and waits until a sleeper has begun a new sleep afterwards, that is
    // until the poller has done whatever the new time lets it do.
    void AdvanceAndSettle(std::int64_t milliseconds)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        const std::uint64_t begun = m_sleepsBegun;
        m_now += milliseconds * 1000;
        m_changed.notify_all();
        WaitFor(lock, "a new sleep", [&] { return m_sleepsBegun > begun && m_sleepers > 0; });
    }
    // Moves the time on without waiting for anyone.
    void Advance(std::int64_t milliseconds)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_now += milliseconds * 1000;
        m_changed.notify_all();
    }
    // Waits until some thread sleeps.
    void WaitForSleeper()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        WaitFor(lock, "a sleeper", [&] { return m_sleepers > 0; });
    }
    // Waits until no thread sleeps.
    void WaitForNoSleeper()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        WaitFor(lock, "no sleeper", [&] { return m_sleepers == 0; });
    }
    void SetFree(bool free)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_free = free;
        m_changed.notify_all();
    }
    std::uint64_t SleepsBegun()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sleepsBegun;
    }

private:
    template <class Predicate>
    void WaitFor(std::unique_lock<std::mutex>& lock, const char* what, Predicate done)
    {
        if (!m_changed.wait_for(lock, HANG_BOUND, done)) {
            ADD_FAILURE() << "waited " << HANG_BOUND.count() << " s in vain for " << what;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::int64_t m_now = START_SECONDS * Common::Synchronization::MICROSECONDS_PER_SECOND;
    std::uint64_t m_sleepsBegun = 0;
    int m_sleepers = 0;
    bool m_free = false;
};

// A device below the root that can hold a stop inside the source lock: a stop asks the watched
// device whether it is the device to stop, and once armed this device answers only when let
// go. Its copies in a poller's tree are plain test devices.
class GatedDevice : public CoreTest::TestComposite {
public:
    using CoreTest::TestComposite::TestComposite;

    bool IsSameDevice(const Core::Device* other) const override
    {
        if (m_armed.exchange(false)) {
            m_inside.set_value();
            m_letGo.get_future().wait_for(HANG_BOUND);
        }
        return CoreTest::TestComposite::IsSameDevice(other);
    }

    void Arm() { m_armed = true; }
    // Waits until a thread is held inside.
    bool WaitUntilInside() { return m_inside.get_future().wait_for(HANG_BOUND) == std::future_status::ready; }
    void LetGo() { m_letGo.set_value(); }

private:
    mutable std::atomic<bool> m_armed{false};
    mutable std::promise<void> m_inside;
    mutable std::promise<void> m_letGo;
};

// What a discovery finds below each device, by the device's unique id.
struct DeviceSpec {
    std::string key;
    std::map<std::string, std::string> attributes;
};

class Hardware {
public:
    void Set(const std::string& parentId, std::vector<DeviceSpec> children)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_children[parentId] = std::move(children);
    }
    std::vector<DeviceSpec> ChildrenOf(const std::string& parentId)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        auto found = m_children.find(parentId);
        return found == m_children.end() ? std::vector<DeviceSpec>() : found->second;
    }

private:
    std::mutex m_mutex;
    std::map<std::string, std::vector<DeviceSpec>> m_children;
};

struct PolledTag {};
using PolledDevice = CoreTest::RegisteredDevice<PolledTag>;

// The root of a polled tree. Like the program's root it hands out shared pointers to
// itself, copies included; each root keeps one such pointer, which ReleaseAll drops once
// the test is done with every tree.
class SelfRoot : public PolledDevice {
public:
    static Common::shared_ptr<Core::Device> Create(const Common::string& key)
    {
        return Adopt(new SelfRoot(key));
    }
    ~SelfRoot() override
    {
        std::lock_guard<std::mutex> lock(Registry().mutex);
        Registry().roots.erase(this);
    }
    Common::shared_ptr<Core::Device> GetSharedPtr() const override { return m_self; }
    Common::shared_ptr<Core::Device> Clone() const override { return Adopt(new SelfRoot(*this)); }

    static void ReleaseAll()
    {
        std::vector<Common::shared_ptr<Core::Device>> selves;
        {
            std::lock_guard<std::mutex> lock(Registry().mutex);
            for (SelfRoot* root : Registry().roots) {
                selves.push_back(root->m_self);
                root->m_self = Common::shared_ptr<Core::Device>();
            }
        }
    }

private:
    struct Roots {
        std::mutex mutex;
        std::set<SelfRoot*> roots;
    };
    static Roots& Registry()
    {
        static Roots roots;
        return roots;
    }
    static Common::shared_ptr<Core::Device> Adopt(SelfRoot* root)
    {
        Common::shared_ptr<Core::Device> pointer(root);
        root->m_self = pointer;
        std::lock_guard<std::mutex> lock(Registry().mutex);
        Registry().roots.insert(root);
        return pointer;
    }
    explicit SelfRoot(const Common::string& key) : PolledDevice(key) {}
    SelfRoot(const SelfRoot& other) : PolledDevice(other) {}

    Common::shared_ptr<Core::Device> m_self;
};

// Enables on every polled device a discovery that publishes what the hardware lists below it.
inline void EnableDiscovery(Hardware& hardware)
{
    auto* discover =
        new CoreTest::ScriptOperation("OPERATION_DISCOVER_TEST", Core::DeviceOperation::TYPE_DISCOVER, 7);
    discover->work = [&hardware](Core::Device& parent) {
        for (const DeviceSpec& described : hardware.ChildrenOf(parent.GetUniqueID().c_str())) {
            Common::shared_ptr<PolledDevice> child(new PolledDevice(described.key.c_str()));
            for (const auto& [name, value] : described.attributes) {
                child->PublishAttribute(Core::Attribute(name.c_str(), Core::AttributeValue(value.c_str())));
            }
            parent.PublishDevice(child);
        }
    };
    PolledDevice::Operations().push_back(Common::shared_ptr<Core::DeviceOperation>(discover));
}

inline constexpr const char* TEST_CONTROLLER = "ATTR_VALUE_TYPE_TEST_CONTROLLER";
inline constexpr const char* TEST_DRIVE = "ATTR_VALUE_TYPE_TEST_DRIVE";
inline constexpr const char* TEST_STATUS = "ATTR_NAME_STATUS";

inline DeviceSpec Controller(const std::string& key, const std::string& status)
{
    return DeviceSpec{key, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, TEST_CONTROLLER}, {TEST_STATUS, status}}};
}

inline DeviceSpec Drive(const std::string& key)
{
    return DeviceSpec{key, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, TEST_DRIVE}}};
}

// "subscriber qualifier unique-id [attribute]" per event.
inline std::vector<std::string> Summarise(const std::vector<std::pair<std::string, EventRecord>>& entries)
{
    std::vector<std::string> summary;
    for (const auto& [subscriber, record] : entries) {
        std::string line = subscriber + " " + record.at(Interface::MAVEMod::Event::ATTR_NAME_EVENT_QUALIFIER) + " " +
                           record.at(Interface::MAVEMod::Event::ATTR_NAME_UNIQUE_ID);
        const auto name = record.find(Interface::MAVEMod::Event::ATTR_NAME_ATTR_NAME);
        if (name != record.end()) {
            line += " " + name->second;
        }
        summary.push_back(line);
    }
    return summary;
}

// The live tree an event source watches: "root" -> controller "A" (status OK) -> drives "d1"
// and "d2", discovered from a scripted hardware, under a clock that the test moves.
struct WatchedTree {
    using DevicePtr = Common::shared_ptr<Core::Device>;

    void BuildTree()
    {
        EnableDiscovery(hardware);
        root = SelfRoot::Create("root");
        CoreTest::Publish(*root, Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                          Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
        hardware.Set("root", {Controller("A", "OK")});
        hardware.Set("root,A", {Drive("d1"), Drive("d2")});
        Core::Device::ReenumeratePredicate everything;
        root->Reenumerate(everything);
        ASSERT_NE(root->BeginChild(), root->EndChild());
        controller = *root->BeginChild();
    }

    // Lets the threads run freely; the caller releases its source first.
    void ReleaseTree()
    {
        clock.SetFree(true);
        controller = DevicePtr();
        root = DevicePtr();
        PolledDevice::Operations().clear();
        SelfRoot::ReleaseAll();
    }

    // The controller fails, drive d2 goes and controller B arrives.
    void ChangeHardware()
    {
        hardware.Set("root", {Controller("A", "FAILED"), Controller("B", "OK")});
        hardware.Set("root,A", {Drive("d1")});
    }

    ManualClock clock;
    Hardware hardware;
    EventLog log;
    DevicePtr root;
    DevicePtr controller;
};

}  // namespace EventTest
