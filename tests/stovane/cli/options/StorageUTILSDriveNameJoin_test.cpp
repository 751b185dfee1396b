/*
 * Checks, from a table of cases, how the components of a drive name are joined with colons into
 * the text shown in messages, and when asterisks at the end are dropped.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/options/StorageUTILS.h"

namespace {

struct JoinCase {
    const char* name;
    std::vector<std::string> components;
    std::string joined;
};

// Lets a failed case be reported by its name instead of a dump of its bytes.
void PrintTo(const JoinCase& c, std::ostream* out) { *out << c.name; }

// Marks are dropped from the end of the joined text while more than one character is left:
// "1I:1:*" becomes "1I:1:", but "**" stops at "*".
const JoinCase JOIN_CASES[] = {
    {"NothingGivesTheEmptyText", {}, ""},
    {"PortBoxAndBay", {"1I", "1", "3"}, "1I:1:3"},
    {"TrailingRangeMarkIsDropped", {"1I", "1", "3*"}, "1I:1:3"},
    {"MarkOfTheLastOfTwo", {"1I", "1*"}, "1I:1"},
    {"EveryTrailingMarkIsDropped", {"3**"}, "3"},
    {"MarkAsLastComponentKeepsItsSeparator", {"1I", "1", "*"}, "1I:1:"},
    {"LoneMarkStays", {"*"}, "*"},
    {"OnlyMarksKeepOneToName", {"**"}, "*"},
    {"EmptyFirstComponentAddsNothing", {"", "1", "3"}, "1:3"},
    {"EmptyMiddleComponentKeepsBothSeparators", {"1", "", "3"}, "1::3"},
    {"EmptyLastComponentLeavesTheSeparator", {"1", ""}, "1:"},
    {"InnerMarkStays", {"1I", "*", "3"}, "1I:*:3"},
};

class JoinCases : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinCases, NameTheDriveForMessages)
{
    EXPECT_EQ(StorageUTILS::joinDriveSpecifier(GetParam().components), GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(DriveNames, JoinCases, ::testing::ValuesIn(JOIN_CASES),
                         [](const ::testing::TestParamInfo<JoinCase>& info) { return info.param.name; });

} // namespace
