/*
 * Checks the numbered menu of removable devices, the matching of a typed answer to an entry, and
 * the reading of answers from a C stream. The readAll helper puts its input into a temporary file,
 * because readMenuAnswer reads from a FILE pointer.
 */
#include "cli/output/RemovableDeviceMenu.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

TEST(RemovableDeviceMenuTest, NumbersDevicesInPathOrderAndSkipsEmptyPaths)
{
    // The entry without a path takes no number, so the floppy drive is 1 and the stick is 2.
    const Output::RemovableDeviceMenu menu({{"", "Nothing"}, {"/dev/fd0", "Floppy Disk Drive"}, {"/dev/sdb", "Stick"}});
    EXPECT_EQ(menu.size(), 2u);
    EXPECT_EQ(menu.text(), "Valid devices to save to:\n1) Floppy Disk Drive\n2) Stick\n");
    Output::RemovableDeviceMenu::Choice choice;
    ASSERT_TRUE(menu.choose("2", choice));
    EXPECT_EQ(choice.path, "/dev/sdb");
    EXPECT_EQ(choice.label, "Stick");
    // Answers are compared as typed: 01 and 1 with a blank beside it are refused although they
    // would parse as 1.
    for (const char* wrong : {"0", "3", "", " 1", "1 ", "01", "x"}) {
        EXPECT_FALSE(menu.choose(wrong, choice)) << wrong;
    }
}

// Both numbers of two devices with one label lead to the later device in path order.
TEST(RemovableDeviceMenuTest, ASharedLabelKeepsTheLaterPath)
{
    const Output::RemovableDeviceMenu menu({{"/dev/a", "Stick"}, {"/dev/b", "Stick"}});
    EXPECT_EQ(menu.text(), "Valid devices to save to:\n1) Stick\n2) Stick\n");
    Output::RemovableDeviceMenu::Choice choice;
    ASSERT_TRUE(menu.choose("1", choice));
    EXPECT_EQ(choice.path, "/dev/b");
}

std::vector<std::string> readAll(const std::string& input)
{
    std::FILE* file = std::tmpfile();
    std::fputs(input.c_str(), file);
    // Moves back to the start; C also requires a repositioning between writing and reading one
    // stream.
    std::rewind(file);
    std::vector<std::string> answers;
    std::string answer;
    // An empty line is still an answer; only the end of the input stops the loop.
    while (Output::readMenuAnswer(file, answer)) {
        answers.push_back(answer);
    }
    std::fclose(file);
    return answers;
}

// An answer holds at most 31 characters; the rest of a longer line is dropped, so the next
// answer is the next line.
TEST(RemovableDeviceMenuTest, ReadsAnswersOfAtMostThirtyOneCharacters)
{
    const std::string longLine(40, '7');
    EXPECT_EQ(readAll("2\n"), std::vector<std::string>({"2"}));
    EXPECT_EQ(readAll("2\r\n3"), std::vector<std::string>({"2", "3"}));
    EXPECT_EQ(readAll(longLine + "\n1\n"), std::vector<std::string>({std::string(31, '7'), "1"}));
    // With exactly 31 characters the newline goes with its line and yields no extra empty answer.
    EXPECT_EQ(readAll(std::string(31, '7') + "\n1\n"), std::vector<std::string>({std::string(31, '7'), "1"}));
    EXPECT_EQ(readAll("\n"), std::vector<std::string>({""}));
    EXPECT_TRUE(readAll("").empty());
}

} // namespace
