#include "mpconfig/RunMark.h"

#include <string>

#include <gtest/gtest.h>

using Kelvat::RunMarkEntry;

TEST(RunMark, ALineNamesAFileOrAFolderWithItsMembers)
{
    const std::pair<RunMarkEntry, std::string> cases[] = {
        {{false, 2049, 77, "tmpXMLinputFile 1.xml", {}}, "f 2049 77 tmpXMLinputFile 1.xml\n"},
        {{true, 5, 18446744073709551615ULL, "kelvatCapture.0a", {"tempInputFile.xml", "tempCfgFile.xml"}},
         "d 5 18446744073709551615 kelvatCapture.0a/tempInputFile.xml/tempCfgFile.xml\n"},
        {{true, 0, 1, "empty folder", {}}, "d 0 1 empty folder\n"},
    };
    for (const auto& [entry, line] : cases) {
        EXPECT_EQ(Kelvat::run_mark_line(entry), line);
        const auto parsed = Kelvat::parse_run_mark_line(line.substr(0, line.size() - 1));
        ASSERT_TRUE(parsed.has_value()) << line;
        EXPECT_EQ(parsed->folder, entry.folder) << line;
        EXPECT_EQ(parsed->device, entry.device) << line;
        EXPECT_EQ(parsed->inode, entry.inode) << line;
        EXPECT_EQ(parsed->name, entry.name) << line;
        EXPECT_EQ(parsed->members, entry.members) << line;
    }
}

TEST(RunMark, ALineThatNamesNothingARunMadeIsRefused)
{
    const char* lines[] = {
        "",
        "f",
        "x 1 2 name",
        "f 1 2 ",
        "f1 2 name",
        "f a 2 name",
        "f 1 name",
        "f 1 -2 name",
        "f 1 18446744073709551616 name",
        "f 1 2 ..",
        "f 1 2 .",
        "f 1 2 folder/member",
        "d 1 2 folder/..",
        "d 1 2 folder//member",
        "d 1 2 /member",
    };
    for (const char* line : lines)
        EXPECT_FALSE(Kelvat::parse_run_mark_line(line).has_value()) << '"' << line << '"';
}
