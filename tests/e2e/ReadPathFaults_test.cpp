#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "MachineCopy.h"
#include "StovaneProcess.h"

// Faults of the read path as a user meets them: an array with a failed member, a last input
// line without a line end, and bytes of an argument that would act on the terminal.
namespace {

using E2E::contentOf;
using E2E::contains;
using E2E::Launch;
using E2E::run;

const std::string FAULTS_DATA = std::string(STOVANE_TEST_DATA) + "/faults/";


class ReadPathFaultsTest : public ::testing::Test {
protected:
    Launch onCopyOf(const std::string& machine, std::vector<std::string> arguments) const
    {
        return m_copy.onCopyOf(machine, std::move(arguments));
    }

private:
    E2E::MachineCopy m_copy{"stovane-faults"};
};

// A RAID 1 of two 300 GB drives, one failed, with 100 GB used: the unused space is what the
// surviving member still has, not 0.
TEST_F(ReadPathFaultsTest, AnArrayWithAFailedDataDriveShowsItsUnusedSpace)
{
    const auto result = run(onCopyOf(FAULTS_DATA + "failed-data-drive.json",
                                     {"ctrl slot=1 array all show detail;ctrl slot=1 show config"}));
    EXPECT_EQ(result.output, contentOf(FAULTS_DATA + "failed-data-drive.txt"));
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(contains(result.output, "array A (SAS, Unused Space: 381470  MB)"));
}

// The last line runs without a line end, at the line editor and at the plain prompt alike.
TEST_F(ReadPathFaultsTest, ALastLineWithoutALineEndRuns)
{
    for (const std::vector<std::string>& options : {std::vector<std::string>{}, std::vector<std::string>{"-nocmdlinehistory"}}) {
        const std::string mode = options.empty() ? "line editor" : "plain prompt";
        const auto result = run(onCopyOf(FAULTS_DATA + "failed-data-drive.json", options), "ctrl all show");
        EXPECT_TRUE(contains(result.output, "in Slot 1")) << mode << ":\n" << result.output;
        EXPECT_EQ(result.status, 0) << mode;
        const auto twoLines = run(onCopyOf(FAULTS_DATA + "failed-data-drive.json", options), "show view\nctrl all show");
        EXPECT_TRUE(contains(twoLines.output, "view=logical")) << mode;
        EXPECT_TRUE(contains(twoLines.output, "in Slot 1")) << mode << ":\n" << twoLines.output;
    }
}

// An argument echoed in an error reaches the terminal with its control bytes escaped.
TEST_F(ReadPathFaultsTest, ControlBytesOfAnArgumentAreShownEscaped)
{
    const auto result = run(onCopyOf(FAULTS_DATA + "failed-data-drive.json", {"controller slot=\x1b[2J\x07 show"}));
    EXPECT_EQ(result.output, "\n"
                             "Error: The controller identified by \"slot=\\x1b[2j\\x07\" was not detected.\n"
                             "\n");
    EXPECT_EQ(result.output.find('\x1b'), std::string::npos);
    EXPECT_EQ(result.status, 1);
}

} // namespace
