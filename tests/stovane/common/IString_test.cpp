#include "common/String.h"

#include <gtest/gtest.h>

namespace {

TEST(IString, ComparesIgnoringCase)
{
    const Common::istring port("Port1");
    EXPECT_EQ(port, Common::istring("PORT1"));
    EXPECT_TRUE(port == "port1");
    EXPECT_TRUE("pOrT1" == port);
    EXPECT_TRUE(port == Common::string("PoRt1"));
    EXPECT_TRUE(Common::string("PORT1") == port);
    EXPECT_TRUE(port != "port2");
    EXPECT_TRUE(port != "port");
}

TEST(IString, SearchesIgnoringCase)
{
    const Common::istring port("Port1");
    EXPECT_EQ(port.find("RT"), 2u);
    EXPECT_EQ(port.find('T'), 3u);
    EXPECT_EQ(port.find(Common::string("x")), Common::npos);
    EXPECT_EQ(Common::istring("abAB").rfind("ab"), 2u);
    EXPECT_EQ(Common::istring("abAB").rfind(Common::istring("B"), 2), 1u);
}

struct OrderCase {
    const char* left;
    const char* right;
    bool less;
};

const OrderCase kOrderCases[] = {
    {"abc", "ABD", true},
    {"ABD", "abc", false},
    {"Abc", "aBC", false},
    {"ab", "ABC", true},
    {"ABC", "ab", false},
    {"", "a", true},
    {"a", "", false},
    {"Z", "a", false},
};

TEST(IString, OrdersIgnoringCaseWithPrefixesFirst)
{
    for (const auto& c : kOrderCases) {
        EXPECT_EQ(Common::istring(c.left) < Common::istring(c.right), c.less) << c.left << " < " << c.right;
        EXPECT_EQ(Common::istring(c.left) < c.right, c.less) << c.left << " < " << c.right;
    }
}

TEST(IString, CopiesShareButStringsAreCopiedUpToTheirNul)
{
    const Common::string text("ab\0c", 4);
    const Common::istring fromString(text);
    EXPECT_EQ(fromString.size(), 2u);
    EXPECT_NE(fromString.c_str(), text.c_str());
    const Common::istring copy(fromString);
    EXPECT_EQ(copy.c_str(), fromString.c_str());
    EXPECT_EQ(fromString.shareCount(), 2u);
}

TEST(IString, PiecesStayCaseInsensitive)
{
    Common::istring name("Embedded SATA");
    EXPECT_TRUE(name.substr(0, 8) == "EMBEDDED");
    EXPECT_TRUE(name + " port" == "embedded sata PORT");
    name.replace(0, 8, "Slot");
    EXPECT_TRUE(name == "slot sata");
    name += Common::string("!");
    EXPECT_EQ(name.size(), 10u);
}

}  // namespace
