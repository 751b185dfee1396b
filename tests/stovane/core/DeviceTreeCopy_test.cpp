/*
 * Checks CloneTree, which rebuilds a subtree out of new device objects, mainly against a fixed
 * tree of seven devices. Shape turns a tree into text and Collect into a pre-order list, so source
 * and copy can be compared position by position. CloneTree relies on the virtual Clone for each
 * single device, and two composite subclasses override that to answer nothing or to bring children
 * along. Together the tests settle what a copy keeps, what it drops, which mutex its devices use
 * and that the source stays untouched.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ModelTrees.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceAssociationOperation.h"

namespace {

using namespace CoreTest;

// A composite whose class yields no copy.
class Uncopyable : public TestComposite {
public:
    using TestComposite::TestComposite;
    // With an empty pointer there is no copied parent for the children to hang on, so CloneTree
    // leaves out the whole subtree.
    Common::shared_ptr<Core::Device> Clone() const override { return Common::shared_ptr<Core::Device>(); }
};

// A composite whose class copy carries the source's child list along.
class ChildCarrying : public TestComposite {
public:
    using TestComposite::TestComposite;
    // Copies the pointers, not the devices: both lists then name the same child objects, whose
    // parent link still leads to the source.
    ChildCarrying(const ChildCarrying& other) : TestComposite(other) { m_children = other.m_children; }
    Common::shared_ptr<Core::Device> Clone() const override
    {
        return Common::shared_ptr<Core::Device>(new ChildCarrying(*this));
    }
};

// The shape of a subtree: key(child shape, ...).
std::string Shape(Core::Device& device)
{
    std::string shape = KeyOf(&device).c_str();
    std::string children;
    for (Core::ChildIterator child = device.BeginChild(); child != device.EndChild(); ++child) {
        // The comma is chosen before the text grows, so the first child gets none: b1 and b2
        // become "b1,b2".
        children += (children.empty() ? "" : ",") + Shape(**child);
    }
    // A device without children prints as its bare key, so b2 above b21 reads "b2(b21)".
    return children.empty() ? shape : shape + "(" + children + ")";
}

// Every device of a subtree, in pre-order.
void Collect(Core::Device& device, std::vector<Core::Device*>& devices)
{
    // The device goes in ahead of its children, so in two trees of equal shape the same index
    // means the same position. The pointers own nothing; the tree must outlive the list.
    devices.push_back(&device);
    for (Core::ChildIterator child = device.BeginChild(); child != device.EndChild(); ++child) {
        Collect(**child, devices);
    }
}

// root -> (a, b -> (b1, b2 -> b21), c); b keeps its own lock.
class DeviceTreeCopyTest : public ::testing::Test {
protected:
    DeviceTreeCopyTest()
    {
        a = Attach(holder.Root(), Make<TestComposite>("a"));
        // The false gives b a mutex of its own, which splits the tree into two lock domains: b,
        // b1, b2 and b21 in one, root, a and c in the other.
        b = Attach(holder.Root(), Make<TestComposite>("b", false));
        b1 = Attach(*b, Make<TestComposite>("b1"));
        b2 = Attach(*b, Make<TestComposite>("b2"));
        b21 = Attach(*b2, Make<TestComposite>("b21"));
        c = Attach(holder.Root(), Make<TestComposite>("c"));
        Publish(*b, "ATTR_NAME_TEST", "b's value");
    }

    RootHolder holder;
    // Declared after holder, so these pointers are released first and the root last.
    Node a, b, b1, b2, b21, c;
};

TEST_F(DeviceTreeCopyTest, CopiesTheShapeWithNewObjects)
{
    Common::shared_ptr<Core::Device> copy = holder.Root().CloneTree();
    ASSERT_TRUE(copy);
    EXPECT_EQ(Shape(*copy), "root(a,b(b1,b2(b21)),c)");

    std::vector<Core::Device*> sources, copies;
    Collect(holder.Root(), sources);
    Collect(*copy, copies);
    // Stops on a mismatch, because the loop below uses the size of sources to index copies.
    ASSERT_EQ(sources.size(), copies.size());
    for (std::size_t i = 0; i < sources.size(); ++i) {
        EXPECT_NE(sources[i], copies[i]) << KeyOf(sources[i]);
        // Only b was given this attribute; for the other devices this just checks that both
        // lookups agree.
        EXPECT_EQ(copies[i]->GetValueFor("ATTR_NAME_TEST"), sources[i]->GetValueFor("ATTR_NAME_TEST"));
    }
}

TEST_F(DeviceTreeCopyTest, ParentLinksPointWithinTheCopy)
{
    Common::shared_ptr<Core::Device> copy = b->CloneTree();
    // The source b hangs under root, but its copy is the top of a tree of its own.
    EXPECT_FALSE(copy->HasParent());
    std::vector<Core::Device*> copies;
    Collect(*copy, copies);
    for (Core::Device* device : copies) {
        for (Core::ChildIterator child = device->BeginChild(); child != device->EndChild(); ++child) {
            // The cast needs every device here to be a TestComposite, which holds because the
            // fixture builds b's subtree from nothing else and a copy keeps the class.
            EXPECT_EQ(static_cast<TestComposite&>(**child).Parent(), device) << KeyOf(child->get());
        }
    }
}

TEST_F(DeviceTreeCopyTest, ALeafCopyHasNoChildrenParentOrAssociations)
{
    // Gives the source something to lose; without it, the empty association list of the copy would
    // prove nothing.
    Core::DeviceAssociationOperation::PublishAssociation("ASSOCIATION_A", b21, a);
    Common::shared_ptr<Core::Device> copy = b21->CloneTree();
    EXPECT_EQ(copy->BeginChild(), copy->EndChild());
    EXPECT_FALSE(copy->HasParent());
    EXPECT_EQ(copy->BeginAssociation(), copy->EndAssociation());
}

TEST_F(DeviceTreeCopyTest, AssociationsAndOperationsAreNotCopied)
{
    // Both ends lie inside the copied tree, so the link could have been rebuilt between the
    // copies; it is still dropped.
    Core::DeviceAssociationOperation::PublishAssociation("ASSOCIATION_A", b1, c);
    b1->AddOperation(Common::shared_ptr<Core::DeviceOperation>(new ScriptedOperation("OPERATION_A")));
    Common::shared_ptr<Core::Device> copy = holder.Root().CloneTree();
    std::vector<Core::Device*> copies;
    Collect(*copy, copies);
    for (Core::Device* device : copies) {
        EXPECT_FALSE(device->HasAssociation("ASSOCIATION_A")) << KeyOf(device);
        EXPECT_FALSE(device->HasOperation("OPERATION_A")) << KeyOf(device);
    }
}

TEST_F(DeviceTreeCopyTest, TheSourceIsLeftAsItWas)
{
    Core::DeviceAssociationOperation::PublishAssociation("ASSOCIATION_A", b1, c);
    Common::shared_ptr<Core::Device> copy = holder.Root().CloneTree();
    // Releasing the copy first brings its destruction into the check. If it shared children with
    // the source, their parent links would be cleared along with it.
    copy.reset();
    EXPECT_EQ(Shape(holder.Root()), "root(a,b(b1,b2(b21)),c)");
    EXPECT_EQ(b21->Parent(), b2.get());
    EXPECT_EQ(b->Parent(), &holder.Root());
    ASSERT_TRUE(b1->HasAssociation("ASSOCIATION_A"));
    EXPECT_EQ(b1->GetAssociation("ASSOCIATION_A")->BeginDevice()->get(), c.get());
}

TEST_F(DeviceTreeCopyTest, LockDomainsFollowTheCopiedParentsAtEveryDepth)
{
    // The nested checks below mean something only if b21, two levels down, really shares b's mutex
    // in the source.
    ASSERT_EQ(b21->GetMutex().get(), b->GetMutex().get()) << "the source's domain of b";
    Common::shared_ptr<Core::Device> copy = holder.Root().CloneTree();
    std::vector<Core::Device*> copies;
    Collect(*copy, copies);
    // root, a, b, b1, b2, b21, c in pre-order.
    Core::Device& root = *copies[0];
    Core::Device& copiedB = *copies[2];
    for (std::size_t i : {1u, 6u}) {
        EXPECT_EQ(copies[i]->GetMutex().get(), root.GetMutex().get()) << KeyOf(copies[i]);
    }
    EXPECT_NE(copiedB.GetMutex().get(), root.GetMutex().get());
    // b1, b2 and b21 must follow the copied b, not the copied root, and b21 must do so through b2.
    for (std::size_t i : {3u, 4u, 5u}) {
        EXPECT_EQ(copies[i]->GetMutex().get(), copiedB.GetMutex().get()) << KeyOf(copies[i]);
    }
    for (std::size_t i = 0; i < copies.size(); ++i) {
        // If a mutex of the source turned up in the copy, locking one tree would hold up users of
        // the other.
        EXPECT_NE(copies[i]->GetMutex().get(), holder.Root().GetMutex().get()) << KeyOf(copies[i]);
        EXPECT_NE(copies[i]->GetMutex().get(), b->GetMutex().get()) << KeyOf(copies[i]);
    }
}

TEST_F(DeviceTreeCopyTest, ADeviceWithoutACopyIsLeftOutWithItsSubtree)
{
    Node x = Attach(*b, Node(new Uncopyable("x")));
    Attach(*x, Make<TestComposite>("x1"));
    // Comes after x in b's list, so its presence in the result shows that skipping x does not end
    // the copying of its siblings.
    Attach(*b, Make<TestComposite>("b3"));
    EXPECT_EQ(Shape(*holder.Root().CloneTree()), "root(a,b(b1,b2(b21),b3),c)");
    EXPECT_FALSE(x->CloneTree());
}

TEST_F(DeviceTreeCopyTest, ChildrenCarriedByTheClassCopyAreReplaced)
{
    Node carrier = Attach(*c, Node(new ChildCarrying("carrier")));
    Node kept = Attach(*carrier, Make<TestComposite>("kept"));
    // The class copy arrives with kept already in its list. Were that entry not dropped before the
    // copy of kept is added, the shape would read "carrier(kept,kept)".
    Common::shared_ptr<Core::Device> copy = carrier->CloneTree();
    EXPECT_EQ(Shape(*copy), "carrier(kept)");
    // Both devices have the same key, so only the address tells the new child from the carried
    // one.
    EXPECT_NE(copy->BeginChild()->get(), kept.get());
    EXPECT_EQ(kept->Parent(), carrier.get());
}

// Dropping the carried entries from the copy must not make the source's child forget its
// own entry: it would then have no shared pointer and could not be re-enumerated.
TEST_F(DeviceTreeCopyTest, TheSourceChildStillFindsItsOwnEntryAfterACopyDroppedCarriedOnes)
{
    Node carrier = Attach(*c, Node(new ChildCarrying("carrier")));
    Node kept = Attach(*carrier, Make<TestComposite>("kept"));
    Common::shared_ptr<Core::Device> copy = carrier->CloneTree();
    EXPECT_EQ(kept->GetSharedPtr().get(), kept.get());
    EXPECT_EQ(kept->GetParent().get(), carrier.get());
}

// A class copy that carried the children along and is then released leaves the source's
// children, their parent links and their associations alone.
TEST_F(DeviceTreeCopyTest, ReleasingAClassCopyThatCarriedChildrenLeavesTheSourceAlone)
{
    Node carrier = Attach(*c, Node(new ChildCarrying("carrier")));
    Node kept = Attach(*carrier, Make<TestComposite>("kept"));
    Common::shared_ptr<Core::DeviceAssociation> link(new Core::DeviceAssociation("ASSOCIATION_TEST"));
    // The device has to go in first, since PublishAssociation refuses an association without one.
    link->PublishDevice(a);
    kept->PublishAssociation(link);
    // Calling Clone directly means that nothing has replaced the carried children when the copy
    // dies. Its destructor then meets a child whose parent is the carrier and not itself, and has
    // to leave that link alone.
    carrier->Clone().reset();
    EXPECT_EQ(kept->Parent(), carrier.get());
    EXPECT_EQ(kept->GetSharedPtr().get(), kept.get());
    EXPECT_TRUE(kept->HasAssociation("ASSOCIATION_TEST"));
}

}  // namespace
