/*
 * Checks that looking up a name in a parameter list also takes the matching entry out of the list.
 * Each test starts from the same four name and value pairs, in which both names occur twice, calls
 * one of the two lookups and then compares both the answer and what is left, order included.
 */
#include "cli/options/ParameterList.h"

#include <gtest/gtest.h>

namespace {

using CLI_HELPERS::ParameterList;

class ParameterListTest : public ::testing::Test {
protected:
    ParameterList parameters{{"forced", ""}, {"drives", "1I:1:1"}, {"forced", ""}, {"drives", "2I:1:1"}};
};

TEST_F(ParameterListTest, TakeFlagRemovesOneEntryPerCall)
{
    // The lookup changes its argument: the first call removes the leading "forced", the second the
    // one between the drives, and the third finds none.
    EXPECT_TRUE(CLI_HELPERS::listContains(parameters, "forced"));
    EXPECT_EQ(parameters, (ParameterList{{"drives", "1I:1:1"}, {"forced", ""}, {"drives", "2I:1:1"}}));
    EXPECT_TRUE(CLI_HELPERS::listContains(parameters, "forced"));
    EXPECT_FALSE(CLI_HELPERS::listContains(parameters, "forced"));
    EXPECT_EQ(parameters, (ParameterList{{"drives", "1I:1:1"}, {"drives", "2I:1:1"}}));
}

TEST_F(ParameterListTest, TakeFlagOfAnAbsentWordChangesNothing)
{
    const ParameterList before = parameters;
    EXPECT_FALSE(CLI_HELPERS::listContains(parameters, "Forced"));
    EXPECT_EQ(parameters, before);
}

TEST_F(ParameterListTest, TakeParameterValueTakesTheFirstEntry)
{
    EXPECT_EQ(CLI_HELPERS::takeParameterValue(parameters, "drives", ""), "1I:1:1");
    EXPECT_EQ(CLI_HELPERS::takeParameterValue(parameters, "drives", ""), "2I:1:1");
    EXPECT_EQ(parameters, (ParameterList{{"forced", ""}, {"forced", ""}}));
}

TEST_F(ParameterListTest, TakeParameterValueOfAnAbsentNameGivesTheDefault)
{
    const ParameterList before = parameters;
    EXPECT_EQ(CLI_HELPERS::takeParameterValue(parameters, "erasepattern", "default"), "default");
    EXPECT_EQ(parameters, before);
}

TEST_F(ParameterListTest, AnEmptyValueIsStillAValue)
{
    // The default stands in for a missing entry only, so the empty text of "forced" is returned,
    // and one of the four entries is used up.
    EXPECT_EQ(CLI_HELPERS::takeParameterValue(parameters, "forced", "default"), "");
    EXPECT_EQ(parameters.size(), 3u);
}

} // namespace
