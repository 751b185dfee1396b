#include <atomic>

#include <gtest/gtest.h>

#include "libtrsimgr/DATA/RequestChainNode.h"

namespace {

std::atomic<int> nodesDeleted{0};
std::atomic<int> propertiesDeleted{0};

struct Node : RequestChainNode {
    explicit Node(Sp next = Sp(), boost::shared_ptr<MemoryManaged> property = {})
        : RequestChainNode(std::move(property), std::move(next))
    {
    }
    ~Node() override { ++nodesDeleted; }
};

struct Address : MemoryManaged {
    explicit Address(int value) : value(value) {}
    ~Address() override { ++propertiesDeleted; }
    int value;
};

struct Handle : MemoryManaged {};

class RequestChainNodeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        nodesDeleted = 0;
        propertiesDeleted = 0;
    }
};

} // namespace

TEST_F(RequestChainNodeTest, WrappingSetsTheSelfReference)
{
    Node* raw = new Node;
    RequestChainNode::Sp node(raw);
    EXPECT_EQ(raw->self().get(), raw);
    EXPECT_EQ(node.useCount(), 2u);
    node.release();
    EXPECT_EQ(nodesDeleted, 1);
}

TEST_F(RequestChainNodeTest, ReleasingTheLastOutsideReferenceDeletesDownTheChain)
{
    RequestChainNode::Sp bottom(new Node);
    RequestChainNode::Sp middle(new Node(bottom));
    RequestChainNode::Sp top(new Node(middle));
    bottom.release();
    middle.release();
    EXPECT_EQ(nodesDeleted, 0);
    top.release();
    EXPECT_EQ(nodesDeleted, 3);
}

TEST_F(RequestChainNodeTest, ANodeHeldElsewhereOutlivesTheNodeAboveIt)
{
    RequestChainNode::Sp bottom(new Node);
    RequestChainNode::Sp top(new Node(bottom));
    RequestChainNode::Sp copyOfTop = top;
    top.release();
    EXPECT_EQ(nodesDeleted, 0);
    copyOfTop = RequestChainNode::Sp();
    EXPECT_EQ(nodesDeleted, 1);
    EXPECT_EQ(bottom.useCount(), 2u);
}

TEST_F(RequestChainNodeTest, AnotherPropertyOfTheSameClassReplacesTheFirst)
{
    RequestChainNode::Sp node(new Node);
    node->AddExternalProperty(new Address(1));
    node->AddExternalProperty(new Handle);
    node->AddExternalProperty(new Address(2));
    EXPECT_EQ(propertiesDeleted, 1);
    EXPECT_EQ(node->tryGetExternalPropertyInChain<Address>()->value, 2);
    node.release();
    EXPECT_EQ(propertiesDeleted, 2);
}

TEST_F(RequestChainNodeTest, PropertiesAreFoundAlongTheChainNearestFirst)
{
    RequestChainNode::Sp bottom(new Node(RequestChainNode::Sp(), boost::shared_ptr<MemoryManaged>(new Address(7))));
    bottom->AddExternalProperty(new Handle);
    RequestChainNode::Sp top(new Node(bottom));
    Address* out = nullptr;
    EXPECT_EQ(top->tryGetExternalPropertyInChain(&out), out);
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->value, 7);
    top->AddExternalProperty(new Address(3));
    EXPECT_EQ(top->tryGetExternalPropertyInChain<Address>()->value, 3);
    Handle* handle = top->tryGetExternalPropertyInChain<Handle>();
    EXPECT_NE(handle, nullptr);
    struct Missing : MemoryManaged {};
    Missing* missing = reinterpret_cast<Missing*>(&out);
    EXPECT_EQ(top->tryGetExternalPropertyInChain(&missing), nullptr);
    EXPECT_EQ(missing, nullptr);
}
