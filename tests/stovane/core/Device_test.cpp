/*
 * Exercises devices as nodes of a tree: publishing, merging, removing, copying and looking things
 * up, along with their associations and events. At the centre is PublishDevice, which sets the
 * child's parent link, lets it share the parent's mutex and gives it a unique id made of the keys
 * on its path, or merges it into a child that counts as the same. A composite's list shares
 * ownership of the children, while a child's link back is a plain pointer, so several tests follow
 * what happens when one side goes away. The event tests use a local publisher and the process-wide
 * channel.
 */
#include "core/Device.h"

#include <gtest/gtest.h>

#include <list>
#include <vector>

#include "TestDevices.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceComposite.h"
#include "interface/MAVEModNames.h"

namespace {

using namespace CoreTest;
using Core::Attribute;
using Core::AttributeValue;
using DevicePtr = Common::shared_ptr<Core::Device>;

namespace DeviceNames = Interface::MAVEMod::Device;

// A root with children A (with A1 and A2) and B.
class DeviceTreeTest : public ::testing::Test {
protected:
    // Builds from the top down, so A already has its path and mutex when A1 and A2 take theirs
    // from it. That is how A1 comes to the id "root,A,A1".
    void SetUp() override
    {
        root->PublishDevice(a);
        root->PublishDevice(b);
        a->PublishDevice(a1);
        a->PublishDevice(a2);
    }

    // Gives the keys in list order, so one comparison checks number, order and presence of the
    // children.
    std::vector<Common::string> ChildKeys(Core::Device& parent)
    {
        std::vector<Common::string> keys;
        for (auto child = parent.BeginChild(); child != parent.EndChild(); ++child) {
            keys.push_back(KeyOf(child->get()));
        }
        return keys;
    }

    // The fixture holds its own pointer to each device, so a device survives being unpublished and
    // can still be examined.
    Common::shared_ptr<TestComposite> root = Make<TestComposite>("root");
    Common::shared_ptr<TestComposite> a = Make<TestComposite>("A");
    Common::shared_ptr<TestComposite> b = Make<TestComposite>("B");
    Common::shared_ptr<TestComposite> a1 = Make<TestComposite>("A1");
    Common::shared_ptr<TestLeaf> a2 = Make<TestLeaf>("A2");
};

TEST_F(DeviceTreeTest, TraverseIsPostOrderInChildOrder)
{
    RecordingVisitor visitor;
    root->Traverse(&visitor);
    // A parent is visited once everything below it is done: A1 and A2 before A, and root at the
    // very end.
    EXPECT_EQ(visitor.visited, (std::vector<Common::string>{"A1", "A2", "A", "B", "root"}));
}

TEST_F(DeviceTreeTest, PublishedDeviceGetsParentLockAndUniqueID)
{
    EXPECT_EQ(a1->Parent(), a.get());
    // A1 sits two levels down and still uses the very mutex of root, so locking any of these
    // devices locks the whole tree.
    EXPECT_EQ(a1->GetMutex().get(), root->GetMutex().get());
    EXPECT_EQ(a1->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), "root,A,A1");
    // HasChild goes by identity and not by address: a new device with key A counts as present. It
    // looks at direct children only, so A1 is not found from root.
    EXPECT_TRUE(root->HasChild(Make<TestComposite>("A")));
    EXPECT_FALSE(root->HasChild(Make<TestComposite>("A1")));
}

TEST_F(DeviceTreeTest, OwnLockKeepsItAndItsChildrenShareIt)
{
    auto system = Make<TestComposite>("S", false);
    auto below = Make<TestLeaf>("L");
    // Built with false, the system keeps its own mutex on being published. The leaf below then
    // takes that one, not the root's.
    root->PublishDevice(system);
    system->PublishDevice(below);
    EXPECT_NE(system->GetMutex().get(), root->GetMutex().get());
    EXPECT_EQ(below->GetMutex().get(), system->GetMutex().get());
}

TEST_F(DeviceTreeTest, MergingATwinUpdatesTheExistingChild)
{
    a->PublishAttribute(Attribute("ONLY_OLD", AttributeValue("stays")));
    a->PublishAttribute(Attribute("BOTH", AttributeValue("old")));
    // Puts A into the state that the merge has to undo: afterwards it is no longer deleted and
    // exists again.
    a->MarkDeleted();
    auto twin = Make<TestComposite>("A");
    twin->PublishAttribute(Attribute("BOTH", AttributeValue("new")));
    twin->PublishPrivateAttribute(Core::PrivateAttribute("P", Common::Any(Common::string("p"))));
    auto twinChild = Make<TestLeaf>("X");
    // AddChild places X in the twin's list directly. The merge takes over attributes but not
    // children, so X does not show up under A below.
    twin->AddChild(twinChild);

    // False says that no child was added: the twin matched A and its data went into the existing
    // object, so pointers held to A stay good.
    EXPECT_FALSE(root->PublishDevice(twin));

    EXPECT_EQ(ChildKeys(*root), (std::vector<Common::string>{"A", "B"}));
    EXPECT_FALSE(a->Deleted());
    EXPECT_TRUE(a->Exists());
    EXPECT_EQ(a->updates, 1);
    // Attributes are combined. ONLY_OLD is missing from the twin and stays; BOTH is in each and
    // goes from "old" to "new".
    EXPECT_EQ(a->GetValueFor("ONLY_OLD"), "stays");
    EXPECT_EQ(a->GetValueFor("BOTH"), "new");
    EXPECT_TRUE(a->HasPrivateAttributeAndIs("P", "p"));
    EXPECT_EQ(a->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), "root,A");
    EXPECT_EQ(ChildKeys(*a), (std::vector<Common::string>{"A1", "A2"}));
    // The twin only supplied data and never entered the tree, so it has no parent.
    EXPECT_EQ(twin->Parent(), nullptr);
}

TEST_F(DeviceTreeTest, BaseIdentityMergesIntoTheFirstChild)
{
    // Its key N matches neither child, yet it counts as the same as the first one asked, which is
    // A. B is not reached and nothing is appended.
    auto any = Make<AnyComposite>("N");
    EXPECT_FALSE(root->PublishDevice(any));
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(ChildKeys(*root), (std::vector<Common::string>{"A", "B"}));
}

TEST_F(DeviceTreeTest, UnpublishAnswersThePositionAfterTheChild)
{
    // The answer is the position behind the erased entry, so a loop can carry on from it after
    // removing a child.
    auto next = root->UnpublishDevice(a);
    ASSERT_TRUE(next != root->EndChild());
    EXPECT_EQ(next->get(), b.get());
    EXPECT_EQ(a->Parent(), nullptr);
    EXPECT_TRUE(root->UnpublishDevice(b) == root->EndChild());
    EXPECT_TRUE(root->BeginChild() == root->EndChild());
}

TEST_F(DeviceTreeTest, UnpublishOfAStrangerLeavesTheListIntact)
{
    // HasChild would accept this device because of its key. Removal goes by the object itself, so
    // the real A stays and the answer is the end.
    auto stranger = Make<TestComposite>("A");
    EXPECT_TRUE(root->UnpublishDevice(stranger) == root->EndChild());
    EXPECT_EQ(ChildKeys(*root), (std::vector<Common::string>{"A", "B"}));
}

TEST_F(DeviceTreeTest, SharedPtrSharesOwnershipWithTheParentList)
{
    // The shared pointer comes from the parent's list, and a root is in no such list.
    EXPECT_FALSE(root->GetSharedPtr());
    std::uint32_t before = a.use_count();
    {
        DevicePtr shared = a->GetSharedPtr();
        EXPECT_EQ(shared.get(), a.get());
        // One more on the same count proves that ownership is shared. A second, separate count
        // would leave this number as it was and delete the device twice.
        EXPECT_EQ(a.use_count(), before + 1);
        EXPECT_EQ(a1->GetParent().get(), a.get());
    }
    EXPECT_EQ(a.use_count(), before);
    EXPECT_FALSE(Make<TestLeaf>("loose")->GetParent());
}

TEST_F(DeviceTreeTest, DestroyedCompositeClearsTheParentOfChildrenItReleases)
{
    Core::Device* survivorParent = a1->Parent();
    ASSERT_EQ(survivorParent, a.get());
    // A has two owners, root's list and the fixture's pointer; both must let go before it is
    // destroyed.
    root->UnpublishDevice(a);
    a = Common::shared_ptr<TestComposite>();
    // A1 outlives A through the fixture. Its link up is a plain pointer and would dangle if A's
    // destructor did not clear it.
    EXPECT_EQ(a1->Parent(), nullptr);
    EXPECT_FALSE(a1->HasParent());
    EXPECT_FALSE(a1->GetParent());
}

TEST(DeviceLeafTest, LeafTakesNoChildrenButIsStillAttached)
{
    auto leaf = Make<TestLeaf>("L");
    auto child = Make<TestLeaf>("C");
    EXPECT_TRUE(leaf->BeginChild() == leaf->EndChild());
    EXPECT_FALSE(leaf->AddChild(child));
    // A leaf has no list to point into, so the answer is a default-constructed iterator.
    EXPECT_TRUE(leaf->RemoveChild(child) == Core::ChildIterator());
    EXPECT_FALSE(leaf->HasChild(child));
    RecordingVisitor visitor;
    leaf->Traverse(&visitor);
    EXPECT_EQ(visitor.visited, (std::vector<Common::string>{"L"}));

    child->MarkDeleted();
    // False only says that no list took the child. It is attached all the same: parent, mutex and
    // id are set and the deleted mark is cleared.
    EXPECT_FALSE(leaf->PublishDevice(child));
    EXPECT_EQ(child->Parent(), leaf.get());
    EXPECT_EQ(child->GetMutex().get(), leaf->GetMutex().get());
    EXPECT_FALSE(child->Deleted());
    EXPECT_EQ(child->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), "L,C");
    // Having a parent is not enough: no list holds this child, so there is no shared pointer to
    // hand out.
    EXPECT_FALSE(child->GetSharedPtr());
}

TEST(DeviceCopyTest, CopyKeepsPublicAttributesAndLockFlagOnly)
{
    auto parent = Make<TestComposite>("P");
    auto source = Make<TestComposite>("S", false);
    // From here on the source gains a parent, a private attribute, an operation and a child, so
    // each check on the copy has something that could have been carried over.
    parent->PublishDevice(source);
    source->PublishAttribute(Attribute("A", AttributeValue("a")));
    source->PublishPrivateAttribute(Core::PrivateAttribute("P", Common::Any()));
    source->AddOperation(Common::shared_ptr<Core::DeviceOperation>(new ScriptedOperation("OP")));
    source->AddChild(Make<TestLeaf>("C"));

    DevicePtr copy = source->Clone();
    auto* typed = dynamic_cast<TestComposite*>(copy.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->GetValueFor("A"), "a");
    EXPECT_FALSE(typed->HasPrivateAttribute("P"));
    EXPECT_EQ(typed->Parent(), nullptr);
    EXPECT_TRUE(typed->BeginOperation() == typed->EndOperation());
    EXPECT_TRUE(typed->BeginChild() == typed->EndChild());
    // The setting to keep an own lock is copied, the mutex is not; otherwise source and copy would
    // block each other.
    EXPECT_NE(typed->GetMutex().get(), source->GetMutex().get());

    auto newParent = Make<TestComposite>("Q");
    // Shows that the setting came along: a device without it would take over the new parent's
    // mutex here.
    newParent->PublishDevice(copy);
    EXPECT_NE(copy->GetMutex().get(), newParent->GetMutex().get());
}

TEST(DeviceLookupTest, NamesMatchExactlyAndTheFirstEntryWins)
{
    auto device = Make<TestLeaf>("D");
    auto first = Common::shared_ptr<Core::DeviceOperation>(new ScriptedOperation("OPERATION_X"));
    auto second = Common::shared_ptr<Core::DeviceOperation>(new ScriptedOperation("OPERATION_X"));
    device->AddOperation(first);
    device->AddOperation(second);
    // An unavailable operation is kept as a plain attribute record and is found by the operation
    // name stored in it.
    Common::shared_ptr<Core::AttributeSource> record(new Core::AttributeSource);
    record->PublishAttribute(Attribute(Interface::MAVEMod::OperationReturn::ATTR_NAME_OPERATION_NAME, AttributeValue("OPERATION_Y")));
    device->AddUnavailableRecord(record);

    EXPECT_EQ(device->GetOperation("OPERATION_X").get(), first.get());
    EXPECT_FALSE(device->HasOperation("operation_x"));
    EXPECT_FALSE(device->GetOperation("OPERATION_Z"));
    EXPECT_EQ(device->GetUnavailableOperation("OPERATION_Y").get(), record.get());
    // Available and unavailable operations are looked up separately, so a name present in one is
    // not found in the other.
    EXPECT_FALSE(device->HasUnavailableOperation("OPERATION_X"));
    EXPECT_FALSE(device->GetAssociation("ASSOCIATION_X"));
}

class DeviceAssociationTest : public ::testing::Test {
protected:
    // Without a device the association stays empty, which is the case that PublishAssociation
    // refuses.
    Common::shared_ptr<Core::DeviceAssociation> Association(const char* name, bool withDevice)
    {
        Common::shared_ptr<Core::DeviceAssociation> association(new Core::DeviceAssociation(name));
        if (withDevice) {
            association->PublishDevice(other);
        }
        return association;
    }

    Common::shared_ptr<TestLeaf> device = Make<TestLeaf>("D");
    Common::shared_ptr<TestLeaf> other = Make<TestLeaf>("O");
};

TEST_F(DeviceAssociationTest, SameNameReplacesAndGoesToTheEnd)
{
    auto x = Association("X", true);
    auto y = Association("Y", true);
    auto newX = Association("X", true);
    EXPECT_TRUE(device->PublishAssociation(x));
    EXPECT_TRUE(device->PublishAssociation(y));
    EXPECT_TRUE(device->PublishAssociation(newX));
    std::vector<Core::DeviceAssociation*> listed;
    for (auto position = device->BeginAssociation(); position != device->EndAssociation(); ++position) {
        listed.push_back(position->get());
    }
    // The old X is removed and the new one appended, so the list goes from X, Y to Y, new X
    // instead of keeping X's place.
    EXPECT_EQ(listed, (std::vector<Core::DeviceAssociation*>{y.get(), newX.get()}));
}

TEST_F(DeviceAssociationTest, EmptyAssociationIsRefusedAndTheOldOneIsGone)
{
    EXPECT_TRUE(device->PublishAssociation(Association("X", true)));
    // The old association of that name goes even though the new one is refused, so a failed call
    // can still change the device.
    EXPECT_FALSE(device->PublishAssociation(Association("X", false)));
    EXPECT_FALSE(device->HasAssociation("X"));
}

TEST_F(DeviceAssociationTest, RemoveAndClearDropAssociations)
{
    device->PublishAssociation(Association("X", true));
    device->PublishAssociation(Association("Y", true));
    device->RemoveAssociation("X");
    // Removing a name that is not there does nothing; Y must still be present afterwards.
    device->RemoveAssociation("absent");
    EXPECT_FALSE(device->HasAssociation("X"));
    EXPECT_TRUE(device->HasAssociation("Y"));
    device->ClearAssociations();
    EXPECT_TRUE(device->BeginAssociation() == device->EndAssociation());
}

// Records the devices it is told about.
class RecordingSubscriber : public Core::DeviceEventSubscriber {
public:
    // Keeps a reference to the log and the bare tag pointer, so both must outlive the subscriber.
    explicit RecordingSubscriber(std::vector<Common::string>& log, const char* tag) : m_log(log), m_tag(tag) {}
    void OnDeviceEvent(Common::shared_ptr<Core::Device> device) override
    {
        m_log.push_back(Common::string(m_tag) + ":" + KeyOf(device.get()));
    }

private:
    std::vector<Common::string>& m_log;
    const char* m_tag;
};

TEST(DeviceEventTest, SubscribersHearInOrderOnceEach)
{
    std::vector<Common::string> log;
    Common::shared_ptr<Core::DeviceEventSubscriber> first(new RecordingSubscriber(log, "1"));
    Common::shared_ptr<Core::DeviceEventSubscriber> second(new RecordingSubscriber(log, "2"));
    Core::DeviceEventPublisher publisher;
    publisher.Subscribe(first);
    publisher.Subscribe(second);
    // Subscribing the same object again adds no second delivery and does not move it behind the
    // other subscriber.
    publisher.Subscribe(first);
    auto device = Make<TestLeaf>("D");
    publisher.Publish(device);
    EXPECT_EQ(log, (std::vector<Common::string>{"1:D", "2:D"}));
}

TEST(DeviceEventTest, OnlyTheBeforeReenumerateTypeSubscribes)
{
    // The process-wide channel keeps every subscriber of every run, so each run's log lives
    // to the end of the process and hears only that run's subscriber.
    static auto* const logs = new std::list<std::vector<Common::string>>;
    // A list never moves its elements as it grows, so the reference held by a subscriber from an
    // earlier run stays valid; a vector could move them.
    std::vector<Common::string>& log = logs->emplace_back();
    Common::shared_ptr<Core::DeviceEventSubscriber> subscriber(new RecordingSubscriber(log, "s"));
    EXPECT_FALSE(Core::Device::SubscribeDeviceEvent("ATTR_VALUE_DEVICE_EVENT_TYPE_OTHER", subscriber));
    auto parent = Make<TestComposite>("P");
    auto child = Make<TestLeaf>("C");
    // Subscribers are handed a shared pointer, which a device gets from its parent's list, so the
    // child is attached before it notifies.
    parent->PublishDevice(child);
    child->NotifyBeforeReenumerate();
    // Checks that the refused call really left the subscriber out, instead of only reporting
    // false.
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Core::Device::SubscribeDeviceEvent(
        Interface::MAVEMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE, subscriber));
    child->NotifyBeforeReenumerate();
    EXPECT_EQ(log, (std::vector<Common::string>{"s:C"}));
}

}  // namespace
