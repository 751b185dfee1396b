#include "common/Any.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"

namespace {

// A printable value holding an Any, as the attribute values of the device model do.
class Item : public Common::Convertible {
public:
    Item() = default;
    explicit Item(const char* text) : value_(Common::string(text)) {}
    explicit Item(unsigned int number) : value_(number) {}
    bool operator==(const Item& other) const { return value_ == other.value_; }

private:
    Common::Any value_;
};

// An object shared through Common::shared_ptr.
class Composite {
public:
    virtual ~Composite() = default;
};

struct TextCase {
    Common::Any value;
    const char* text;
};

TEST(AnyText, PrintsEachHeldTypeInItsOwnForm)
{
    const char* cText = "c text";
    const TextCase cases[] = {
        {Common::Any(Common::string("abc")), "abc"},
        {Common::Any(static_cast<unsigned char>(200)), "200"},
        {Common::Any(static_cast<unsigned short>(65535)), "65535"},
        {Common::Any(4294967295u), "4294967295"},
        {Common::Any(18446744073709551615ull), "18446744073709551615"},
        {Common::Any(0ull), "0"},
        {Common::Any(std::uint64_t{1234567890123}), "1234567890123"},
        {Common::Any(1.5), "1.500000"},
        {Common::Any(-0.25), "-0.250000"},
        {Common::Any(cText), "c text"},
        {Common::Any(Common::map<unsigned short, unsigned short>()), ""},
        {Common::Any(), ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.value.toString(), c.text);
    }
}

TEST(AnyText, CutsLongDoublesTo63Characters)
{
    const Common::string text = Common::Any(1e100).toString();
    EXPECT_EQ(text.size(), 63u);
    EXPECT_EQ(text.substr(0, 2), "10");
}

TEST(AnyText, SharedObjectPrintsAddressAndUseCount)
{
    Common::shared_ptr<Composite> object(new Composite());
    const Common::Any held(object);
    char expected[64];
    std::snprintf(expected, sizeof expected, "%lx:%x", reinterpret_cast<unsigned long>(object.get()), 2u);
    EXPECT_EQ(held.toString(), expected);
}

TEST(AnyCompare, NeedsTheSameHeldTypeAndAnEqualValue)
{
    EXPECT_EQ(Common::Any(7u), Common::Any(7u));
    EXPECT_FALSE(Common::Any(7u) == Common::Any(8u));
    EXPECT_FALSE(Common::Any(7u) == Common::Any(static_cast<unsigned short>(7)));
    EXPECT_EQ(Common::Any(Common::string("a")), Common::Any(Common::string("a")));
    EXPECT_FALSE(Common::Any() == Common::Any());
    EXPECT_FALSE(Common::Any(7u).holder()->equals(nullptr));
    EXPECT_FALSE(Common::Any(7u).holder()->equals(Common::Any(7ull).holder()));
}

TEST(AnyCompare, NanIsNotEqualToItself)
{
    const Common::Any nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ(Common::Any(2.0), Common::Any(2.0));
}

TEST(AnyCompare, CTextsCompareByPointer)
{
    const char first[] = "same";
    const char second[] = "same";
    EXPECT_EQ(Common::Any(first), Common::Any(static_cast<const char*>(first)));
    EXPECT_FALSE(Common::Any(first) == Common::Any(second));
}

TEST(AnyCompare, UnsignedShortTableEqualsOnlyItsOwnHolder)
{
    Common::map<unsigned short, unsigned short> table;
    table[1] = 2;
    const Common::Any held(table);
    const Common::Any copy(held);
    EXPECT_FALSE(held == copy);
    EXPECT_TRUE(held == held);
}

TEST(AnyCompare, SharedObjectsCompareByIdentity)
{
    Common::shared_ptr<Composite> object(new Composite());
    Common::shared_ptr<Composite> twin(new Composite());
    EXPECT_EQ(Common::Any(object), Common::Any(Common::shared_ptr<Composite>(object)));
    EXPECT_FALSE(Common::Any(object) == Common::Any(twin));
}

TEST(AnyCopy, ClonesTheHeldValue)
{
    Common::Any value(Common::string("first"));
    const Common::Any copy(value);
    EXPECT_NE(copy.holder(), value.holder());
    EXPECT_EQ(copy, value);
    value = Common::Any(3u);
    EXPECT_EQ(value.toString(), "3");
    EXPECT_EQ(copy.toString(), "first");
    const Common::Any& self = value;
    value = self;
    EXPECT_EQ(value.toString(), "3");
    value = Common::Any();
    EXPECT_TRUE(value.empty());
}

TEST(AnyCopy, ReadsTheHeldValueOnlyAsItsOwnType)
{
    const Common::Any value(5u);
    ASSERT_NE(value.get<unsigned int>(), nullptr);
    EXPECT_EQ(*value.get<unsigned int>(), 5u);
    EXPECT_EQ(value.get<unsigned short>(), nullptr);
    EXPECT_EQ(value.type(), typeid(unsigned int));
    EXPECT_EQ(Common::Any().type(), typeid(void));
}

using ItemList = Common::list<Item>;

ItemList itemsOf(std::initializer_list<unsigned int> numbers)
{
    ItemList items;
    for (unsigned int number : numbers) {
        items.push_back(Item(number));
    }
    return items;
}

TEST(AnyContainers, ListOfNValuesPrintsNMinusOneBlanks)
{
    EXPECT_EQ(Common::Any(itemsOf({1, 2})).toString(), " ");
    EXPECT_EQ(Common::Any(itemsOf({})).toString(), "");
    EXPECT_EQ(Common::Any(itemsOf({1, 2, 3})).toString(), "  ");
}

struct ListCase {
    std::initializer_list<unsigned int> left;
    std::initializer_list<unsigned int> right;
    bool equal;
};

TEST(AnyContainers, ListsMatchElementsInAnyOrder)
{
    const ListCase cases[] = {
        {{1, 2}, {1, 2}, true},
        {{1, 2}, {2, 1}, true},
        {{1, 2}, {1, 3}, false},
        {{1}, {1, 1}, false},
        {{}, {}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Common::Any(itemsOf(c.left)) == Common::Any(itemsOf(c.right)), c.equal);
    }
}

using ItemMap = Common::map<Common::string, Item>;

TEST(AnyContainers, MapsNeedEqualValuesUnderEqualNames)
{
    ItemMap left;
    left[Common::string("a")] = Item(1u);
    left[Common::string("b")] = Item("x");
    ItemMap right(left);
    EXPECT_EQ(Common::Any(left), Common::Any(right));
    right[Common::string("b")] = Item("y");
    EXPECT_FALSE(Common::Any(left) == Common::Any(right));
    right.erase(right.find(Common::string("b")));
    EXPECT_FALSE(Common::Any(left) == Common::Any(right));
    EXPECT_EQ(Common::Any(left).toString(), "");
}

TEST(AnyContainers, PairsNeedEqualNamesAndHeldValues)
{
    using Named = Common::pair<Common::string, Item>;
    const Named named(Common::string("n"), Item(1u));
    EXPECT_EQ(Common::Any(named), Common::Any(Named(Common::string("n"), Item(1u))));
    EXPECT_FALSE(Common::Any(named) == Common::Any(Named(Common::string("m"), Item(1u))));
    EXPECT_FALSE(Common::Any(named) == Common::Any(Named(Common::string("n"), Item("1"))));
    const Named empty(Common::string("n"), Item());
    EXPECT_FALSE(Common::Any(empty) == Common::Any(empty));
    EXPECT_EQ(Common::Any(named).toString(), "");
}

}  // namespace
