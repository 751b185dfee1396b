/*
 * Exercises the report's node tree through its public interface: metadata, child lists, parent
 * links, sorting and the factory for root nodes. The tests build small trees with the fixture's
 * node helper, which takes a name, metadata and an optional parent, and then read them back by
 * iteration. The factory keeps its current root between calls, so a test that needs a fresh tree
 * asks for a root by name.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ReportTreeFixtures.h"

namespace {

using namespace ReportTest;
using QVYUDCOMMON::Property;
using QVYUDCOMMON::PropertyFactory;

// A node class that keeps every child default of the base class.
class PlainProperty : public Property {
public:
    PlainProperty() : Property(Common::string("Plain")) {}
    void Render(Common::OutputStream&, int, unsigned) override {}
    void WriteJsonProperty(Common::OutputStream&, int, unsigned) override {}
    void WriteJsonPropertyList(Common::OutputStream&, int, unsigned, Common::string) override {}
    void WriteJsonStructure(Common::OutputStream&, int, unsigned) override {}
    void WriteJsonName(Common::OutputStream&, int, unsigned, Common::string) override {}
};

// Walks the child list as iteration gives it, so duplicates stay visible. A child without an id
// would add an empty text, because absent metadata reads as empty.
std::vector<std::string> childIds(const PropertyPtr& parent)
{
    std::vector<std::string> ids;
    for (auto child = parent->BeginChild(); child != parent->EndChild(); ++child) {
        ids.emplace_back((*child)->GetMetaData(Common::string("id")).view());
    }
    return ids;
}

TEST(PropertyTree, DisplayValueOfAnItem)
{
    struct Case {
        const char* value;
        const char* meaning;
        const char* shown;
    };
    // The value decides first: without one the result is "empty" even when a meaning is set. With
    // a value of 5, the meaning Failed gives "Failed (5)", and an empty meaning leaves the bare 5.
    const Case cases[] = {
        {"", "Failed", "empty"},
        {"5", "", "5"},
        {"5", "Failed", "Failed (5)"},
    };
    for (const Case& c : cases) {
        const PropertyPtr item = node("MetaProperty", {{"value", c.value}, {"metaValue", c.meaning}});
        EXPECT_EQ(QVYUDCOMMON::getPropertyDisplayValue(item), c.shown) << c.value << "/" << c.meaning;
    }
    EXPECT_EQ(QVYUDCOMMON::getPropertyDisplayValue(node("MetaProperty")), "empty");
}

TEST(PropertyTree, AbsentMetadataReadsEmptyAndIsNotInserted)
{
    const PropertyPtr item = node("MetaProperty", {{"id", "A"}});
    EXPECT_EQ(item->GetMetaData(Common::string("value")), "");
    // The size stays 1 after the failed lookup. A lookup that inserted the missing key, as
    // operator[] of a standard map does, would make it 2.
    EXPECT_EQ(item->MetaData().size(), 1u);
    item->SetMetaData(Common::string("id"), Common::string("B"));
    EXPECT_EQ(item->GetMetaData(Common::string("id")), "B");
}

// The metadata come out in byte order of their keys, whatever the order they were set in, and
// a text that two nodes hold is held once.
TEST(PropertyTree, MetadataInKeyOrderWithSharedTexts)
{
    // The keys are given unsorted and differ in case on purpose: upper-case letters have lower
    // byte values, so "Size" precedes "id" and is a different key from "size".
    const PropertyPtr first = node("MetaProperty", {{"value", "0x00"}, {"id", "Position"}, {"size", "1"}, {"Size", "2"}});
    const PropertyPtr second = node("MetaProperty", {{"value", "0x00"}});
    std::vector<std::string> keys;
    for (const auto& [key, value] : first->MetaData()) {
        keys.emplace_back(key.view());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"Size", "id", "size", "value"}));
    const Common::string firstValue = first->GetMetaData(Common::string("value"));
    const Common::string secondValue = second->GetMetaData(Common::string("value"));
    // Compares the addresses, not the characters; equal texts in two separate buffers would fail
    // here.
    EXPECT_EQ(firstValue.c_str(), secondValue.c_str()) << "one buffer for both nodes";
}

TEST(PropertyTree, ChildrenInOrderOfAdditionAndTwiceWhenAddedTwice)
{
    const PropertyPtr parent = node("Device", {}, PropertyFactory::GetRoot(Common::string("YORReport")));
    const PropertyPtr first = node("MetaProperty", {{"id", "1"}}, parent);
    node("MetaProperty", {{"id", "2"}}, parent);
    // Adding the same node again is accepted and not filtered out, so the ids read 1, 2, 1.
    EXPECT_TRUE(parent->AddProperty(first));
    EXPECT_EQ(childIds(parent), (std::vector<std::string>{"1", "2", "1"}));
    EXPECT_EQ(first->GetParent().get(), parent.get());
}

TEST(PropertyTree, PlainNodeRefusesChildren)
{
    const PropertyPtr plain(new PlainProperty);
    const PropertyPtr child = node("MetaProperty");
    EXPECT_FALSE(plain->AddProperty(child));
    EXPECT_FALSE(child->HasParent());
    EXPECT_TRUE(plain->BeginChild() == plain->EndChild());
    // With no children there is nothing to compare, so the sort has to return without calling the
    // predicate.
    plain->SortChildren([](PropertyPtr, PropertyPtr) { return true; });
    // A count of 1 shows that the refused addition kept no holder of the child.
    EXPECT_EQ(child.use_count(), 1u);
}

TEST(PropertyTree, RootFactory)
{
    const PropertyPtr unnamed = PropertyFactory::GetRoot(Common::string());
    // An unnamed call answers the current root, whichever test made it, so two in a row give the
    // same node.
    EXPECT_EQ(PropertyFactory::GetRoot(Common::string()).get(), unnamed.get());
    const PropertyPtr report = PropertyFactory::GetRoot(Common::string("YORReport"));
    EXPECT_NE(report.get(), unnamed.get());
    EXPECT_EQ(report->GetName(), "YORReport");
    EXPECT_EQ(PropertyFactory::GetRoot(Common::string()).get(), report.get());
    // A named call always starts a new tree.
    EXPECT_NE(PropertyFactory::GetRoot(Common::string("YORReport")).get(), report.get());
}

TEST(PropertyTree, SharedPointersOfRootAndChildren)
{
    const PropertyPtr root = PropertyFactory::GetRoot(Common::string("YORReport"));
    const PropertyPtr device = node("Device", {}, root);
    EXPECT_EQ(root->GetSharedPtr().get(), root.get());
    EXPECT_EQ(device->GetParent().get(), root.get());
    EXPECT_EQ(device->GetSharedPtr().get(), device.get());
    const std::uint32_t owners = device.use_count();
    const PropertyPtr shared = device->GetSharedPtr();
    // The count is compared with the earlier one because the tree holds the device too. The new
    // pointer must join that count; a separate count would delete the node a second time.
    EXPECT_EQ(device.use_count(), owners + 1);
}

TEST(PropertyTree, ChildOfTwoParentsPointsToTheLast)
{
    const PropertyPtr root = PropertyFactory::GetRoot(Common::string("YORReport"));
    const PropertyPtr first = node("Device", {}, root);
    const PropertyPtr second = node("Device", {}, root);
    const PropertyPtr child = node("MetaProperty", {}, first);
    second->AddProperty(child);
    // The last parent is the one the child points to; both lists hold it.
    EXPECT_EQ(child->GetParent().get(), second.get());
    EXPECT_EQ(childIds(first).size(), 1u);
}

TEST(PropertyTree, SortIsByPredicateWithEqualKeysReversed)
{
    const PropertyPtr parent = node("Device");
    node("MetaProperty", {{"id", "b"}}, parent);
    node("MetaProperty", {{"id", "a"}, {"value", "first"}}, parent);
    node("MetaProperty", {{"id", "a"}, {"value", "second"}}, parent);
    node("MetaProperty", {{"id", "c"}}, parent);
    node("MetaProperty", {{"id", "a"}, {"value", "third"}}, parent);
    parent->SortChildren([](PropertyPtr left, PropertyPtr right) {
        // This means left <= right, so it also holds for equal ids. That is no strict weak
        // ordering, which std::sort requires, so the child sort must not hand such a predicate to
        // it.
        return !(right->GetMetaData(Common::string("id")) < left->GetMetaData(Common::string("id")));
    });
    std::vector<std::string> order;
    for (auto child = parent->BeginChild(); child != parent->EndChild(); ++child) {
        // The value is appended to tell the three equal ids apart: added as first, second, third,
        // they come out in reverse.
        order.emplace_back(
            ((*child)->GetMetaData(Common::string("id")) + (*child)->GetMetaData(Common::string("value"))).view());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"athird", "asecond", "afirst", "b", "c"}));
}

TEST(PropertyTree, SortKeepsOrderForAStrictPredicate)
{
    const PropertyPtr parent = node("Device");
    for (const char* id : {"3", "1", "2", "1"}) {
        node("MetaProperty", {{"id", id}}, parent);
    }
    // Strict less-than is false for equal ids; 3, 1, 2, 1 becomes 1, 1, 2, 3 with the duplicate
    // kept.
    parent->SortChildren([](PropertyPtr left, PropertyPtr right) {
        return left->GetMetaData(Common::string("id")) < right->GetMetaData(Common::string("id"));
    });
    EXPECT_EQ(childIds(parent), (std::vector<std::string>{"1", "1", "2", "3"}));
}

} // namespace
