#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EventTestSupport.h"
#include "ModelTrees.h"
#include "core/EventSourceCreatorRegistry.h"
#include "core/EventSourceManager.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using SubscriberPtr = Common::shared_ptr<Core::EventSubscriber>;

// What the fake sources were asked, in order: "<source> <call> <device> [<setting>]".
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

int liveSources = 0;

// A device source that watches the devices carrying its tag as an attribute and records
// every start and stop.
template <char Tag>
class FakeSource : public Core::DeviceEventSource {
public:
    FakeSource() { ++liveSources; }
    ~FakeSource() override { --liveSources; }

    bool IsSourceFor(DevicePtr device) override { return device && device->HasAttribute(Name().c_str()); }
    void Start(Core::EventSourceAttributes& attributes, DevicePtr device, SubscriberPtr, Core::EventContext) override
    {
        Calls().push_back(Name() + " start " + CoreTest::KeyOf(device.get()).c_str() + " " +
                          attributes["SETTING"].toString().c_str());
    }
    void Stop(DevicePtr device, SubscriberPtr) override
    {
        Calls().push_back(Name() + " stop " + CoreTest::KeyOf(device.get()).c_str());
    }

    static std::string Name() { return std::string("FAKE_") + Tag; }
};

// Not a device source: managers pass over it.
class PlainSource : public Core::EventSource {
public:
    PlainSource() { ++liveSources; }
    ~PlainSource() override { --liveSources; }
};

void RegisterOnce()
{
    static bool registered = false;
    if (registered) {
        return;
    }
    registered = true;
    EventSourceCreatorRegistry::Register("FAKE_A", new EventSourceCreator<FakeSource<'A'>>);
    EventSourceCreatorRegistry::Register("FAKE_B", new EventSourceCreator<FakeSource<'B'>>);
    EventSourceCreatorRegistry::Register("PLAIN", new EventSourceCreator<PlainSource>);
}

Core::EventSource* InstanceOf(const char* name)
{
    EventSourceRecord* record = nullptr;
    return EventSourceCreatorRegistry::Find(name, record) ? record->instance.get() : nullptr;
}

EventSourceManager::Configuration Configure(const std::vector<const char*>& names)
{
    EventSourceManager::Configuration configuration;
    for (const char* name : names) {
        configuration[name]["SETTING"] = Core::AttributeValue(std::string(name).append("-setting").c_str());
    }
    return configuration;
}

class EventSourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        RegisterOnce();
        Calls().clear();
        watchedByA = CoreTest::MakeTyped("a", "");
        CoreTest::Publish(*watchedByA, "FAKE_A", "yes");
        watchedByBoth = CoreTest::MakeTyped("ab", "");
        CoreTest::Publish(*watchedByBoth, "FAKE_A", "yes");
        CoreTest::Publish(*watchedByBoth, "FAKE_B", "yes");
        unwatched = CoreTest::MakeTyped("none", "");
    }

    EventTest::EventLog log;
    SubscriberPtr subscriber = EventTest::Subscriber(log, "s");
    DevicePtr watchedByA;
    DevicePtr watchedByBoth;
    DevicePtr unwatched;
};

TEST(EventSourceCreatorRegistryTest, FirstCreatorOfANameStaysAndNamesMatchExactly)
{
    EventSourceCreatorRegistry::Register("REGISTRY_NAME", new EventSourceCreator<PlainSource>);
    EventSourceCreatorRegistry::Register("REGISTRY_NAME", new EventSourceCreator<FakeSource<'Z'>>);
    EventSourceRecord* record = nullptr;
    ASSERT_TRUE(EventSourceCreatorRegistry::Find("REGISTRY_NAME", record));
    std::unique_ptr<Core::EventSource> made(record->creator->Create());
    EXPECT_NE(dynamic_cast<PlainSource*>(made.get()), nullptr);

    EventSourceRecord* untouched = record;
    EXPECT_FALSE(EventSourceCreatorRegistry::Find("registry_name", untouched));
    EXPECT_FALSE(EventSourceCreatorRegistry::Find("REGISTRY_NAM", untouched));
    EXPECT_EQ(untouched, record);
}

// The table grows: more names than the old fixed table held, and names of any length.
TEST(EventSourceCreatorRegistryTest, HoldsAnyNumberOfNamesOfAnyLength)
{
    std::vector<std::string> names;
    for (int i = 0; i < 25; ++i) {
        names.push_back("MANY_" + std::to_string(i) + std::string(i * 10, 'x'));
        EventSourceCreatorRegistry::Register(names.back().c_str(), new EventSourceCreator<PlainSource>);
    }
    for (const std::string& name : names) {
        EventSourceRecord* record = nullptr;
        ASSERT_TRUE(EventSourceCreatorRegistry::Find(name.c_str(), record)) << name;
        EXPECT_EQ(record->name, name.c_str());
    }
}

TEST_F(EventSourceManagerTest, ManagersShareASourceUntilTheLastOneGoes)
{
    Common::shared_ptr<EventSourceManager> first = EventSourceManager::Create(Configure({"FAKE_A"}));
    Core::EventSource* shared = InstanceOf("FAKE_A");
    ASSERT_NE(shared, nullptr);
    Common::shared_ptr<EventSourceManager> second = EventSourceManager::Create(Configure({"FAKE_A"}));
    EXPECT_EQ(InstanceOf("FAKE_A"), shared);

    first = Common::shared_ptr<EventSourceManager>();
    EXPECT_EQ(InstanceOf("FAKE_A"), shared);
    second = Common::shared_ptr<EventSourceManager>();
    EXPECT_EQ(InstanceOf("FAKE_A"), nullptr);

    const int before = liveSources;
    Common::shared_ptr<EventSourceManager> third = EventSourceManager::Create(Configure({"FAKE_A"}));
    EXPECT_NE(InstanceOf("FAKE_A"), nullptr);
    EXPECT_EQ(liveSources, before + 1);
}

TEST_F(EventSourceManagerTest, UnregisteredAndNonDeviceSourcesArePassedOver)
{
    const int before = liveSources;
    {
        EventSourceManager manager(Configure({"NOT_REGISTERED", "PLAIN"}));
        EXPECT_EQ(liveSources, before + 1);
        EXPECT_FALSE(manager.IsEventSourceFor(watchedByBoth));
        manager.Subscribe(watchedByBoth, subscriber, Core::EventContext());
    }
    EXPECT_EQ(liveSources, before);
    EXPECT_TRUE(Calls().empty());
}

TEST_F(EventSourceManagerTest, SubscribeStartsOnlyTheSourcesThatWatchTheDevice)
{
    {
        EventSourceManager manager(Configure({"FAKE_B", "FAKE_A"}));
        EXPECT_TRUE(manager.IsEventSourceFor(watchedByA));
        EXPECT_FALSE(manager.IsEventSourceFor(unwatched));
        manager.Subscribe(unwatched, subscriber, Core::EventContext());
        manager.Subscribe(watchedByA, subscriber, Core::EventContext(new Common::Any(Common::string("ctx"))));
        manager.Subscribe(watchedByBoth, subscriber, Core::EventContext());
        EXPECT_EQ(Calls(), (std::vector<std::string>{
                               "FAKE_A start a FAKE_A-setting",
                               "FAKE_A start ab FAKE_A-setting",
                               "FAKE_B start ab FAKE_B-setting",
                           }));
        Calls().clear();
    }
    // Each source stops every recorded pair whose device it watches: the device watched by
    // both was recorded twice.
    EXPECT_EQ(Calls(), (std::vector<std::string>{
                           "FAKE_A stop a",
                           "FAKE_A stop ab",
                           "FAKE_A stop ab",
                           "FAKE_B stop ab",
                           "FAKE_B stop ab",
                       }));
}

}  // namespace
