/*
 * Tests a tree node that has a name, a value and an ordered list of shared child nodes. The tests
 * build small trees with Node, change them by publishing and unpublishing, and compare child
 * pointers through Children. They pin down that children are shared between parents and copies,
 * while each node's value is its own.
 */
#include "core/AttributeComposite.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Core::AttributeComposite;
using Core::AttributeValue;
using CompositePtr = Common::shared_ptr<AttributeComposite>;

CompositePtr Node(const char* name, const char* value = "")
{
    return CompositePtr(new AttributeComposite(name, AttributeValue(value)));
}

// Returns raw pointers so that tests can compare identity, not just content. They keep nothing
// alive, so they are usable only while some shared pointer still holds the children.
std::vector<AttributeComposite*> Children(AttributeComposite& node)
{
    std::vector<AttributeComposite*> children;
    for (auto child = node.BeginAttribute(); child != node.EndAttribute(); ++child) {
        children.push_back(child->get());
    }
    return children;
}

TEST(AttributeCompositeTest, DefaultIsAnEmptyNamedEmptyText)
{
    AttributeComposite node;
    EXPECT_EQ(node.first, "");
    EXPECT_TRUE(node.second.HoldsValue());
    EXPECT_EQ(node.second.toString(), "");
    EXPECT_TRUE(node.BeginAttribute() == node.EndAttribute());
}

// Publishing the same child twice lists it twice, and a copy lists the same two pointers. A
// grandchild added through the copy therefore shows up under the source's child, while the copy's
// changed value leaves the source at "v".
TEST(AttributeCompositeTest, CopySharesChildrenButNotTheValue)
{
    AttributeComposite source("root", AttributeValue("v"));
    CompositePtr child = Node("child");
    source.PublishAttributeComposite(child);
    source.PublishAttributeComposite(child);
    AttributeComposite copy(source);
    copy.second = AttributeValue("changed");
    (*copy.BeginAttribute())->PublishAttributeComposite(Node("grandchild"));
    EXPECT_EQ(source.second.toString(), "v");
    EXPECT_EQ(Children(copy), (std::vector<AttributeComposite*>{child.get(), child.get()}));
    EXPECT_EQ(Children(*child).size(), 1u);

    AttributeComposite assigned;
    assigned = source;
    EXPECT_EQ(assigned.first, "root");
    EXPECT_EQ(Children(assigned).size(), 2u);
    // Assigns the node to itself; name and both entries must survive.
    assigned = *&assigned;
    EXPECT_EQ(assigned.first, "root");
    EXPECT_EQ(Children(assigned).size(), 2u);
}

TEST(AttributeCompositeTest, UnpublishRemovesOnlyTheFirstEntry)
{
    AttributeComposite parent;
    CompositePtr twice = Node("twice");
    parent.PublishAttributeComposite(twice);
    parent.PublishAttributeComposite(Node("between"));
    parent.PublishAttributeComposite(twice);
    // The list is twice, between, twice. Removing the first entry returns the position after it,
    // "between", and leaves two entries. For a node that is not listed, the end position comes
    // back and nothing is removed.
    auto next = parent.UnpublishAttributeComposite(twice);
    EXPECT_EQ((*next)->first, "between");
    EXPECT_EQ(Children(parent).size(), 2u);
    EXPECT_TRUE(parent.UnpublishAttributeComposite(Node("stranger")) == parent.EndAttribute());
    EXPECT_EQ(Children(parent).size(), 2u);
}

// When doomed goes out of scope it releases only its own hold on the shared child. The child and
// its leaf stay, because keeper and the local pointer still hold it.
TEST(AttributeCompositeTest, SharedChildOutlivesOneParent)
{
    CompositePtr shared = Node("shared");
    shared->PublishAttributeComposite(Node("leaf", "x"));
    CompositePtr keeper = Node("keeper");
    keeper->PublishAttributeComposite(shared);
    {
        CompositePtr doomed = Node("doomed");
        doomed->PublishAttributeComposite(shared);
    }
    ASSERT_EQ(Children(*keeper).size(), 1u);
    EXPECT_EQ((*shared->BeginAttribute())->second.toString(), "x");
}

}  // namespace
