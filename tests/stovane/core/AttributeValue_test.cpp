/*
 * Tests the value type that attributes carry, which can hold texts, numbers, composites,
 * containers or nothing at all. Each test builds values from different sources and checks what is
 * held, how it prints and when two values are equal. Equality looks at the held type as well as
 * the content, so values with the same text can still differ.
 */
#include "core/AttributeValue.h"

#include <gtest/gtest.h>

#include <cstdint>

#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "core/AttributeComposite.h"

namespace {

using Core::AttributeValue;

// A default value holds an empty string, which differs from holding nothing even though both print
// as "".
TEST(AttributeValueTest, DefaultHoldsTheEmptyTextNotNothing)
{
    AttributeValue value;
    EXPECT_TRUE(value.HoldsValue());
    ASSERT_NE(value.GetAs<Common::string>(), nullptr);
    EXPECT_EQ(value.toString(), "");
}

TEST(AttributeValueTest, EmptyAnyHoldsNothingAndPrintsEmpty)
{
    // The braces are needed: with parentheses this line would declare a function instead of a
    // value.
    AttributeValue value{Common::Any()};
    EXPECT_FALSE(value.HoldsValue());
    EXPECT_EQ(value.toString(), "");
    AttributeValue copy = value;
    EXPECT_FALSE(copy.HoldsValue());
}

TEST(AttributeValueTest, HeldTypesPrintAsTheirText)
{
    struct Case {
        AttributeValue value;
        const char* text;
    };
    // The integers are mostly the largest of their type, to show that no digit or sign is lost.
    // The unsigned char 200 prints as a number, not as a character, and the double prints with six
    // decimals.
    const Case cases[] = {
        {AttributeValue("abc"), "abc"},
        {AttributeValue(Common::string("def")), "def"},
        {AttributeValue(static_cast<unsigned char>(200)), "200"},
        {AttributeValue(static_cast<unsigned short>(65535)), "65535"},
        {AttributeValue(4294967295u), "4294967295"},
        {AttributeValue(18446744073709551615ull), "18446744073709551615"},
        {AttributeValue(0ull), "0"},
        {AttributeValue(2.5), "2.500000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.toString(), c.text);
    }
}

// A C string is turned into a string on the way in, so GetAs finds the string type. A null pointer
// prints as empty text.
TEST(AttributeValueTest, CTextIsHeldAsAString)
{
    AttributeValue value("ATTR_VALUE_X");
    EXPECT_NE(value.GetAs<Common::string>(), nullptr);
    AttributeValue null(static_cast<const char*>(nullptr));
    EXPECT_EQ(null.toString(), "");
}

TEST(AttributeValueTest, CompositeReferencePrintsItsAddressFirst)
{
    Common::shared_ptr<Core::AttributeComposite> composite(new Core::AttributeComposite);
    AttributeValue value(composite);
    char address[32];
    std::snprintf(address, sizeof address, "%lx", reinterpret_cast<unsigned long>(composite.get()));
    // Position 0 means the text starts with the address, in lower-case hex without a prefix. What
    // follows the address is left open.
    EXPECT_EQ(value.toString().find(address), 0u);
}

TEST(AttributeValueTest, CopiesAreIndependentClones)
{
    AttributeValue source(Common::string("one"));
    AttributeValue copy = source;
    copy = AttributeValue("two");
    EXPECT_EQ(source.toString(), "one");
    EXPECT_EQ(copy.toString(), "two");
}

// The text "7" and the number 7 print alike but are not equal, because their held types differ.
// Two values that hold nothing are not equal either, so equality cannot be used to test for
// emptiness.
TEST(AttributeValueTest, EqualityNeedsTheSameHeldTypeAndValue)
{
    EXPECT_EQ(AttributeValue("7"), AttributeValue("7"));
    EXPECT_FALSE(AttributeValue("7") == AttributeValue(7u));
    EXPECT_FALSE(AttributeValue(7u) == AttributeValue(8u));
    EXPECT_FALSE(AttributeValue(Common::Any()) == AttributeValue(Common::Any()));
}

TEST(AttributeValueTest, ContainersOfValuesCompareByHeldValues)
{
    using ValueMap = Common::map<Common::string, AttributeValue>;
    ValueMap left;
    left.insert(Core::Attribute("A", AttributeValue(1u)));
    left.insert(Core::Attribute("B", AttributeValue("x")));
    ValueMap right = left;
    EXPECT_EQ(AttributeValue(left), AttributeValue(right));
    // B is already in the map, so the check below relies on this insert replacing its value. If
    // the old "x" were kept, the maps would still be equal.
    right.insert(Core::Attribute("B", AttributeValue("y")));
    EXPECT_FALSE(AttributeValue(left) == AttributeValue(right));

    EXPECT_EQ(AttributeValue(Core::Attribute("N", AttributeValue("v"))), AttributeValue(Core::Attribute("N", AttributeValue("v"))));
    // Same name, but one side holds text and the other nothing, so the pairs differ.
    EXPECT_FALSE(AttributeValue(Core::Attribute("N", AttributeValue("v"))) ==
                 AttributeValue(Core::Attribute("N", AttributeValue(Common::Any()))));

    // Lists with the same values in another order count as equal. Printing follows the list order
    // with one space between values.
    Common::list<AttributeValue> first;
    first.push_back(AttributeValue("a"));
    first.push_back(AttributeValue("b"));
    Common::list<AttributeValue> reordered;
    reordered.push_back(AttributeValue("b"));
    reordered.push_back(AttributeValue("a"));
    EXPECT_EQ(AttributeValue(first), AttributeValue(reordered));
    EXPECT_EQ(AttributeValue(first).toString(), "a b");
}

}  // namespace
