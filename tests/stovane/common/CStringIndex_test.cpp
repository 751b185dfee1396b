#include "common/CStringIndex.h"

#include <gtest/gtest.h>

#include <iterator>

namespace {

TEST(CStringIndexTest, FindsTheFirstEqualEntryOrGivesTheCount)
{
    const char* const names[] = {"slot", "serialnumber", "slot", "all"};
    EXPECT_EQ(Common::indexOfString(std::begin(names), std::end(names), "slot"), 0u);
    EXPECT_EQ(Common::indexOfString(std::begin(names), std::end(names), "all"), 3u);
    EXPECT_EQ(Common::indexOfString(std::begin(names), std::end(names), "Slot"), 4u);
    EXPECT_EQ(Common::indexOfString(std::begin(names), std::begin(names), "slot"), 0u);
}

} // namespace
