#include "common/Map.h"

#include <gtest/gtest.h>

#include <string>

#include "common/String.h"

namespace {

using TextMap = Common::map<Common::string, int>;

std::string keysOf(const TextMap& map)
{
    std::string keys;
    for (const auto& entry : map) {
        keys += entry.first.c_str();
    }
    return keys;
}

TEST(Map, InsertKeepsAscendingKeyOrder)
{
    TextMap map;
    EXPECT_TRUE(map.insert({Common::string("b"), 2}).second);
    EXPECT_TRUE(map.insert({Common::string("a"), 1}).second);
    EXPECT_TRUE(map.insert({Common::string("c"), 3}).second);
    EXPECT_EQ(keysOf(map), "abc");
}

TEST(Map, InsertingAnExistingKeyReplacesItsValue)
{
    TextMap map;
    map.insert({Common::string("k"), 1});
    const auto [entry, added] = map.insert({Common::string("k"), 7});
    EXPECT_FALSE(added);
    EXPECT_EQ(entry->second, 7);
    EXPECT_EQ(map.size(), 1u);
}

TEST(Map, MissingKeyFoundAfterItIsInserted)
{
    TextMap map;
    map.insert({Common::string("a"), 1});
    EXPECT_EQ(map.find(Common::string("m")), map.end());
    map.insert({Common::string("z"), 26});
    EXPECT_EQ(map.find(Common::string("m")), map.end());
    const auto added = map.insert({Common::string("m"), 13}).first;
    EXPECT_EQ(map.find(Common::string("m")), added);
    EXPECT_EQ(keysOf(map), "amz");
}

TEST(Map, SubscriptCreatesADefaultValue)
{
    Common::map<unsigned short, unsigned short> table;
    EXPECT_EQ(table[5], 0);
    table[5] = 9;
    table[2] = 4;
    EXPECT_EQ(table[5], 9);
    EXPECT_EQ(table.size(), 2u);
    EXPECT_EQ(table.begin()->first, 2);
}

// The cached lookup must not outlive the entries it points to.
TEST(Map, LookupCacheForgetsRemovedEntries)
{
    TextMap map;
    map[Common::string("a")] = 1;
    map.clear();
    EXPECT_EQ(map.find(Common::string("a")), map.end());

    map[Common::string("a")] = 1;
    map.erase(map.find(Common::string("a")));
    EXPECT_EQ(map.find(Common::string("a")), map.end());

    map[Common::string("a")] = 1;
    TextMap other;
    other[Common::string("b")] = 2;
    map = other;
    EXPECT_EQ(map.find(Common::string("a")), map.end());
    EXPECT_EQ(map.find(Common::string("b"))->second, 2);
}

TEST(Map, CopiesHoldTheSameEntriesIndependently)
{
    TextMap map;
    map[Common::string("x")] = 1;
    map[Common::string("w")] = 2;
    const TextMap copy(map);
    map[Common::string("x")] = 5;
    EXPECT_EQ(keysOf(copy), "wx");
    EXPECT_EQ(copy.find(Common::string("x"))->second, 1);
    const TextMap& self = map;
    map = self;
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map.toString(), "");
}

}  // namespace
