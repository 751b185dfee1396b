#include "common/List.h"

#include <gtest/gtest.h>

#include <vector>

#include "common/String.h"

namespace {

using StringList = Common::list<Common::string>;

std::vector<Common::string> contents(const StringList& list)
{
    return std::vector<Common::string>(list.begin(), list.end());
}

StringList listOf(std::initializer_list<const char*> texts)
{
    StringList list;
    for (const char* text : texts) {
        list.push_back(Common::string(text));
    }
    return list;
}

TEST(List, IteratesInInsertionOrder)
{
    const StringList list = listOf({"b", "a", "c"});
    EXPECT_EQ(list.size(), 3u);
    EXPECT_EQ(contents(list), (std::vector<Common::string>{Common::string("b"), Common::string("a"), Common::string("c")}));
}

TEST(List, ErasingTheOnlyElementLeavesAUsableEmptyList)
{
    StringList list = listOf({"only"});
    EXPECT_EQ(list.size(), 1u);
    EXPECT_EQ(list.erase(list.begin()), list.end());
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(list.begin(), list.end());
    list.push_back(Common::string("again"));
    EXPECT_EQ(contents(list), std::vector<Common::string>{Common::string("again")});
}

TEST(List, EraseInTheMiddleRelinksNeighbours)
{
    StringList list = listOf({"a", "b", "c"});
    auto next = list.erase(++list.begin());
    EXPECT_EQ(*next, "c");
    EXPECT_EQ(*--next, "a");
    EXPECT_EQ(contents(list), (std::vector<Common::string>{Common::string("a"), Common::string("c")}));
}

TEST(List, InsertLinksBeforeThePosition)
{
    StringList list = listOf({"a", "c"});
    auto added = list.insert(++list.begin(), Common::string("b"));
    EXPECT_EQ(*added, "b");
    list.insert(list.begin(), Common::string("0"));
    EXPECT_EQ(contents(list), (std::vector<Common::string>{Common::string("0"), Common::string("a"),
                                                           Common::string("b"), Common::string("c")}));
}

TEST(List, CopiesAreIndependent)
{
    StringList original = listOf({"x", "y"});
    StringList copy(original);
    copy.push_back(Common::string("z"));
    original.clear();
    EXPECT_TRUE(original.empty());
    EXPECT_EQ(copy.size(), 3u);
    original = copy;
    const StringList& self = original;
    original = self;
    EXPECT_EQ(contents(original), contents(copy));
}

}  // namespace
