/*
 * Tests two stores of named values, the public attributes and the private ones. Each test
 * publishes entries, then looks them up by name, compares their text or walks them in order.
 * Together they fix what an absent name answers, how it differs from a present but empty value,
 * and when publishing replaces, skips or merges. Copies must not share later changes.
 */
#include "core/AttributeSource.h"
#include "core/PrivateAttributeSource.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Core::Attribute;
using Core::AttributeSource;
using Core::AttributeValue;

// Collects the names in the store's own iteration order, so comparing the result checks both
// content and order.
std::vector<Common::string> NamesOf(const AttributeSource& store)
{
    std::vector<Common::string> names;
    for (auto position = store.BeginAttribute(); position != store.EndAttribute(); ++position) {
        names.push_back(position->first);
    }
    return names;
}

TEST(AttributeSourceTest, NamesStandInByteOrderAndReplacingKeepsTheOrder)
{
    AttributeSource store;
    // Published out of order on purpose. By character code the order is 9 (57), A (65), B (66), _
    // (95), b (98), so capitals and the underscore come before small letters.
    for (const char* name : {"b", "B", "_", "A", "9"}) {
        store.PublishAttribute(Attribute(name, AttributeValue("old")));
    }
    store.PublishAttribute(Attribute("B", AttributeValue("new")));
    EXPECT_EQ(NamesOf(store), (std::vector<Common::string>{"9", "A", "B", "_", "b"}));
    EXPECT_EQ(store.GetValueFor("B"), "new");
}

// Reading an absent name gives the empty text, so the value alone cannot tell absent from empty.
// HasAttributeAndIs can: it is false for an absent name even when compared with "".
TEST(AttributeSourceTest, AbsentNamesAnswerEmpty)
{
    AttributeSource store;
    store.PublishAttribute(Attribute("A", AttributeValue("abc")));
    EXPECT_EQ(store.GetValueFor("Z"), "");
    EXPECT_TRUE(store.GetValue("Z").HoldsValue());
    EXPECT_EQ(store.GetValue("Z").toString(), "");
    EXPECT_FALSE(store.HasAttributeAndIs("Z", ""));
    EXPECT_TRUE(store.FindAttribute("Z") == store.EndAttribute());
}

// The comparison uses the value's text, so the number 7 matches "7". Case counts in both values
// and names.
TEST(AttributeSourceTest, HasAttributeAndIsComparesTextExactly)
{
    AttributeSource store;
    store.PublishAttribute(Attribute("T", AttributeValue("abc")));
    store.PublishAttribute(Attribute("N", AttributeValue(7u)));
    EXPECT_FALSE(store.HasAttributeAndIs("T", "ABC"));
    EXPECT_TRUE(store.HasAttributeAndIs("T", "abc"));
    EXPECT_TRUE(store.HasAttributeAndIs("N", "7"));
    EXPECT_FALSE(store.HasAttribute("t"));
}

TEST(AttributeSourceTest, UnpublishAndClearForgetNamesJustLookedUp)
{
    AttributeSource store;
    store.PublishAttribute(Attribute("A", AttributeValue("1")));
    store.PublishAttribute(Attribute("B", AttributeValue("2")));
    // The lookup just before the removal matters: an answer remembered from it would make the next
    // check wrong. The same is done with B before the clear.
    ASSERT_TRUE(store.HasAttribute("A"));
    store.UnpublishAttribute("A");
    EXPECT_FALSE(store.HasAttribute("A"));
    // Removing a name that is not there is allowed and leaves the others alone.
    store.UnpublishAttribute("absent");
    EXPECT_EQ(NamesOf(store), (std::vector<Common::string>{"B"}));
    ASSERT_TRUE(store.HasAttribute("B"));
    store.ClearAttributes();
    EXPECT_FALSE(store.HasAttribute("B"));
    EXPECT_TRUE(store.BeginAttribute() == store.EndAttribute());
}

// The last argument is the force flag. Without it, an empty text does not overwrite "kept", and a
// value holding nothing creates no entry. With it, the empty text replaces the old value and the
// name stays present.
TEST(AttributeSourceTest, PublisherSkipsEmptyTextUnlessForced)
{
    AttributeSource store;
    store.PublishAttribute(Attribute("A", AttributeValue("kept")));
    Core::AttributePublisher::PublishAttribute(store, Attribute("A", AttributeValue("")), false);
    Core::AttributePublisher::PublishAttribute(store, Attribute("B", AttributeValue(Common::Any())), false);
    EXPECT_EQ(store.GetValueFor("A"), "kept");
    EXPECT_FALSE(store.HasAttribute("B"));
    Core::AttributePublisher::PublishAttribute(store, Attribute("A", AttributeValue("")), true);
    EXPECT_TRUE(store.HasAttributeAndIs("A", ""));
}

// The source wins for names in both stores, and names only in the target stay. The empty E is
// carried over too, unlike in an unforced publish.
TEST(AttributeSourceTest, PublishAttributesToMergesIntoTheSubscriber)
{
    AttributeSource source;
    source.PublishAttribute(Attribute("A", AttributeValue("new")));
    source.PublishAttribute(Attribute("E", AttributeValue("")));
    AttributeSource target;
    target.PublishAttribute(Attribute("A", AttributeValue("old")));
    target.PublishAttribute(Attribute("K", AttributeValue("mine")));
    source.PublishAttributesTo(target);
    EXPECT_EQ(NamesOf(target), (std::vector<Common::string>{"A", "E", "K"}));
    EXPECT_EQ(target.GetValueFor("A"), "new");
    EXPECT_EQ(target.GetValueFor("K"), "mine");
}

TEST(AttributeSourceTest, CopiesAndPublishedValuesAreIndependent)
{
    AttributeSource source;
    AttributeValue value("v1");
    source.PublishAttribute(Attribute("A", value));
    // Changing the local value after publishing must not reach the store, which still answers
    // "v1".
    value = AttributeValue("changed");
    AttributeSource copy(source);
    copy.PublishAttribute(Attribute("A", AttributeValue("v2")));
    copy.PublishAttribute(Attribute("B", AttributeValue("b")));
    EXPECT_EQ(source.GetValueFor("A"), "v1");
    EXPECT_FALSE(source.HasAttribute("B"));

    AttributeSource assigned;
    // Z is there to show that assignment replaces the whole content instead of merging into it.
    assigned.PublishAttribute(Attribute("Z", AttributeValue("z")));
    assigned = copy;
    EXPECT_EQ(NamesOf(assigned), (std::vector<Common::string>{"A", "B"}));
    assigned = *&assigned;
    EXPECT_EQ(NamesOf(assigned), (std::vector<Common::string>{"A", "B"}));
}

// A private value that holds nothing still counts as present and equals the empty text, whereas an
// absent name matches nothing, not even "".
TEST(PrivateAttributeSourceTest, ValueHoldingNothingIsPresentWithEmptyText)
{
    Core::PrivateAttributeSource store;
    store.PublishPrivateAttribute(Core::PrivateAttribute("P", Common::Any()));
    // The cast hands over a const char pointer instead of the literal's array type.
    store.PublishPrivateAttribute(Core::PrivateAttribute("F", Common::Any(static_cast<const char*>("FLAG"))));
    EXPECT_TRUE(store.HasPrivateAttribute("P"));
    EXPECT_TRUE(store.HasPrivateAttributeAndIs("P", ""));
    EXPECT_TRUE(store.HasPrivateAttributeAndIs("F", "FLAG"));
    EXPECT_FALSE(store.HasPrivateAttributeAndIs("absent", ""));
    EXPECT_TRUE(store.GetPrivateValue("absent").empty());
    store.UnpublishPrivateAttribute("F");
    EXPECT_FALSE(store.HasPrivateAttribute("F"));
    store.ClearPrivateAttributes();
    EXPECT_FALSE(store.HasPrivateAttribute("P"));
}

}  // namespace
