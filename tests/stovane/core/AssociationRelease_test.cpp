#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include <functional>

#include "TestDevices.h"
#include "core/DeviceAssociation.h"
#include "core/DeviceAssociationOperation.h"

// Devices linked both ways hold each other through their associations; releasing the tree
// that holds them must free them without anyone clearing the links by hand.
namespace {

using namespace CoreTest;
using Core::DeviceAssociationOperation;

// A composite test device that counts the instances alive.
class Counted : public TestComposite {
public:
    explicit Counted(const Common::string& key, bool shareParentMutex = true) : TestComposite(key, shareParentMutex)
    {
        ++live;
    }
    ~Counted() override { --live; }

    static inline int live = 0;
};

using Node = Common::shared_ptr<Counted>;

// Links the two devices both ways under the name.
void LinkBothWays(const Node& one, const Node& other)
{
    DeviceAssociationOperation::PublishAssociation("ASSOCIATION_A", one, other);
    DeviceAssociationOperation::PublishAssociation("ASSOCIATION_A", other, one);
}

// The leak checker finds no unreachable block so far (a no-op without the sanitizer).
bool NoLeakSoFar()
{
#if defined(__SANITIZE_ADDRESS__)
    return __lsan_do_recoverable_leak_check() == 0;
#else
    return true;
#endif
}

// root -> ctrl -> (pd1, pd2, ld), root -> sys (own lock) -> pd3.
struct Tree {
    Tree()
    {
        root->PublishDevice(ctrl);
        for (const Node& child : {pd1, pd2, ld}) {
            ctrl->PublishDevice(child);
        }
        root->PublishDevice(sys);
        sys->PublishDevice(pd3);
    }

    // Drops every pointer of the test but the root's; the others are reached through it.
    void KeepOnlyTheRoot()
    {
        for (Node* node : {&ctrl, &pd1, &pd2, &ld, &sys, &pd3}) {
            *node = Node();
        }
    }

    Node root = Node(new Counted("root"));
    Node ctrl = Node(new Counted("ctrl"));
    Node pd1 = Node(new Counted("pd1"));
    Node pd2 = Node(new Counted("pd2"));
    Node ld = Node(new Counted("ld"));
    Node sys = Node(new Counted("sys", false));
    Node pd3 = Node(new Counted("pd3"));
};

class AssociationReleaseTest : public ::testing::Test {
protected:
    ~AssociationReleaseTest() override { Counted::live = 0; }
};

TEST_F(AssociationReleaseTest, ReleasingTheTreeFreesDevicesLinkedBothWays)
{
    struct Case {
        const char* what;
        std::function<void(Tree&)> link;
    } cases[] = {
        {"siblings", [](Tree& t) { LinkBothWays(t.ld, t.pd1); }},
        {"parent and child", [](Tree& t) { LinkBothWays(t.ctrl, t.pd2); }},
        {"across lock domains", [](Tree& t) { LinkBothWays(t.ld, t.pd3); }},
        {"a device with itself", [](Tree& t) { LinkBothWays(t.sys, t.sys); }},
    };
    for (const Case& c : cases) {
        Tree tree;
        c.link(tree);
        tree.KeepOnlyTheRoot();
        ASSERT_EQ(Counted::live, 7) << c.what;
        tree.root = Node();
        EXPECT_EQ(Counted::live, 0) << c.what;
    }
    EXPECT_TRUE(NoLeakSoFar());
}

TEST_F(AssociationReleaseTest, AnUnpublishedSubtreeDropsItsLinksAndIsFreed)
{
    Tree tree;
    auto& [root, ctrl, pd1, pd2, ld, sys, pd3] = tree;
    LinkBothWays(pd1, pd2);
    LinkBothWays(ctrl, ld);
    Core::Device* released = ctrl.get();
    tree.KeepOnlyTheRoot();
    root->UnpublishDevice(*root->BeginChild());
    EXPECT_EQ(Counted::live, 3) << "the root, the storage system and its drive stay";
    ASSERT_NE(root->BeginChild(), root->EndChild());
    EXPECT_NE(root->BeginChild()->get(), released);
    EXPECT_TRUE(NoLeakSoFar());
}

// A device that stays in the tree keeps its own links as they are: its association still
// lists the released device, which lives until that device lets go of it.
TEST_F(AssociationReleaseTest, ALinkHeldByADeviceThatStaysKeepsTheReleasedDevice)
{
    Tree tree;
    auto& [root, ctrl, pd1, pd2, ld, sys, pd3] = tree;
    LinkBothWays(pd3, ld);
    Core::Device* released = ld.get();
    ctrl->UnpublishDevice(ld);
    EXPECT_FALSE(ld->HasAssociation("ASSOCIATION_A")) << "the released device drops its own links";
    ld = Node();
    ASSERT_TRUE(pd3->HasAssociation("ASSOCIATION_A"));
    EXPECT_EQ(pd3->GetAssociation("ASSOCIATION_A")->BeginDevice()->get(), released);
    tree.KeepOnlyTheRoot();
    EXPECT_EQ(Counted::live, 7);
    root = Node();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_TRUE(NoLeakSoFar());
}

// A caller that still holds a device of a destroyed tree holds it without the tree's links.
TEST_F(AssociationReleaseTest, ADeviceKeptPastItsTreeHasNoLinksAndNoParent)
{
    Tree tree;
    auto& [root, ctrl, pd1, pd2, ld, sys, pd3] = tree;
    LinkBothWays(ctrl, pd3);
    Node kept = pd3;
    tree.KeepOnlyTheRoot();
    root = Node();
    EXPECT_EQ(Counted::live, 1);
    EXPECT_FALSE(kept->HasParent());
    EXPECT_FALSE(kept->HasAssociation("ASSOCIATION_A"));
    kept = Node();
    EXPECT_EQ(Counted::live, 0);
    EXPECT_TRUE(NoLeakSoFar());
}

}  // namespace
