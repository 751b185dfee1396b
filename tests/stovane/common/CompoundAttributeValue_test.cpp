#include "common/CompoundAttributeValue.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using Common::CompoundAttributeValue;

std::vector<std::string> members(const CompoundAttributeValue& value)
{
    std::vector<std::string> texts;
    for (const Common::string& member : value)
        texts.emplace_back(member.c_str(), member.size());
    return texts;
}

CompoundAttributeValue setOf(const std::vector<const char*>& texts, bool allowDuplicates)
{
    CompoundAttributeValue value(allowDuplicates);
    for (const char* text : texts)
        value.add(Common::string(text));
    return value;
}

struct ParseCase {
    const char* text;
    bool allowDuplicates;
    std::vector<std::string> members;
};

void PrintTo(const ParseCase& c, std::ostream* out)
{
    *out << '"' << c.text << '"' << (c.allowDuplicates ? " with" : " without") << " duplicates";
}

class CompoundParseTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(CompoundParseTest, SplitsAtTheDelimiterAndJoinsBack)
{
    const ParseCase& c = GetParam();
    const CompoundAttributeValue value(Common::string(c.text), c.allowDuplicates);
    EXPECT_EQ(members(value), c.members);
    EXPECT_EQ(value.size(), c.members.size());
    if (c.allowDuplicates) {
        EXPECT_STREQ(value.join("").c_str(), c.text);
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, CompoundParseTest,
                         ::testing::Values(ParseCase{"a*-*b", true, {"a", "b"}},
                                           ParseCase{"a*-*", true, {"a", ""}},
                                           ParseCase{"a", true, {"a"}},
                                           ParseCase{"", true, {}},
                                           ParseCase{"*-*", true, {"", ""}},
                                           ParseCase{"a*-**-*b*-*", true, {"a", "", "b", ""}},
                                           ParseCase{"a*-*a", true, {"a", "a"}},
                                           ParseCase{"a*-*a", false, {"a"}},
                                           ParseCase{"x*-y", true, {"x*-y"}}));

TEST(CompoundAttributeValueTest, JoinUsesTheGivenDelimiterOrTheDefault)
{
    const CompoundAttributeValue value = setOf({"x", "y", "z"}, false);
    EXPECT_STREQ(value.join("").c_str(), "x*-*y*-*z");
    EXPECT_STREQ(value.join(", ").c_str(), "x, y, z");
    EXPECT_STREQ(CompoundAttributeValue(true).join(", ").c_str(), "");
}

TEST(CompoundAttributeValueTest, AddingFollowsTheDuplicateRuleOfTheReceivingSet)
{
    CompoundAttributeValue unique = setOf({"a"}, false);
    unique.add(setOf({"a", "b", "b"}, true));
    EXPECT_EQ(members(unique), (std::vector<std::string>{"a", "b"}));

    CompoundAttributeValue repeated = setOf({"a"}, true);
    repeated.addCompound("a*-*b*-*b");
    EXPECT_EQ(members(repeated), (std::vector<std::string>{"a", "a", "b", "b"}));
    EXPECT_TRUE(repeated.contains("b"));
    EXPECT_FALSE(repeated.contains("B"));
}

TEST(CompoundAttributeValueTest, RemovingTakesOutEveryEqualMember)
{
    CompoundAttributeValue value = setOf({"a", "b", "a", "c"}, true);
    value.removeCompound("a");
    EXPECT_EQ(members(value), (std::vector<std::string>{"b", "c"}));
    value.remove(setOf({"c", "missing"}, true));
    EXPECT_EQ(members(value), (std::vector<std::string>{"b"}));
    value.clear();
    EXPECT_EQ(value.size(), 0u);
}

TEST(CompoundAttributeValueTest, EqualityComparesSizeAndContainment)
{
    const struct {
        std::vector<const char*> left;
        std::vector<const char*> right;
        bool equal;
    } cases[] = {
        {{"a", "b"}, {"b", "a"}, true},
        {{"a", "a"}, {"a", "b"}, true},
        {{"a", "b"}, {"a", "a"}, false},
        {{"a"}, {"a", "b"}, false},
        {{}, {}, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(setOf(c.left, true) == setOf(c.right, true), c.equal) << c.left.size() << " " << c.right.size();
}

} // namespace
