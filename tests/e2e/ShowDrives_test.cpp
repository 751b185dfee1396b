#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "MachineCopy.h"
#include "StovaneProcess.h"

// The drives, tape drives, enclosure processors and non-array drives as the administrator
// reads them when the controller reaches them in the less common ways: several paths, phys,
// authenticated carriers, drives named by box and bay, drives it cannot read, tape drives at
// their own places. Each whole output is compared with its expected file in data/drives.
namespace {

using E2E::Launch;
using E2E::contentOf;
using E2E::run;

const std::string DRIVE_DATA = std::string(STOVANE_TEST_DATA) + "/drives/";
const std::string CONDITIONS = DRIVE_DATA + "drive-conditions.json";
const std::string NON_ARRAY = DRIVE_DATA + "nonarray-ssd.json";
const std::string PROCESSORS = DRIVE_DATA + "enclosure-processors.json";

struct Case {
    const char* expected;
    const std::string& machine;
    const char* command;
    int status;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.expected; }

class ShowDrivesTest : public ::testing::TestWithParam<Case> {
protected:
    // The program on a copy of the machine, with a lock directory of its own: one-shot with
    // the command, or the interactive shell without one.
    Launch onCopyOf(const std::string& machine, const std::string& command) const
    {
        if (command.empty())
            return m_copy.onCopyOf(machine, {"-nocmdlinehistory"});
        return m_copy.onCopyOf(machine, {command});
    }

private:
    E2E::MachineCopy m_copy{"stovane-drives"};
};

TEST_P(ShowDrivesTest, PrintsTheExpectedOutput)
{
    const Case& item = GetParam();
    const auto result = run(onCopyOf(item.machine, item.command));
    EXPECT_EQ(result.output, contentOf(DRIVE_DATA + item.expected)) << item.command;
    EXPECT_EQ(result.status, item.status) << item.command;
}

const Case CASES[] = {
    {"config.txt", CONDITIONS, "ctrl all show config", 0},
    {"paths-phys-carriers.txt", CONDITIONS,
     "ctrl slot=5 pd 1E:1:1 show;ctrl slot=5 pd 1e:1:2 show;ctrl slot=5 pd 1E:1:3 show;ctrl slot=5 pd 1E:1:4 show", 0},
    {"paths-listing.txt", CONDITIONS, "ctrl slot=5 pd all show;ctrl slot=5 pd all show status", 0},
    {"box-and-bay.txt", CONDITIONS,
     "ctrl slot=6 pd all show;ctrl slot=6 pd 2:5 show;ctrl slot=6 array A pd 1:2 show;ctrl slot=6 pd all show status", 0},
    {"box-and-bay-port-named.txt", CONDITIONS, "ctrl slot=6 pd 1:1:1 show", 1},
    {"unknown-size.txt", CONDITIONS, "ctrl slot=7 pd all show;ctrl slot=7 pd 1:1 show;ctrl slot=7 pd all show status", 0},
    {"tapes.txt", CONDITIONS,
     "ctrl slot=5 tapedrive all show;ctrl slot=5 tapedrive all show detail;ctrl slot=6 tapedrive all show;"
     "ctrl slot=6 tapedrive all show detail;ctrl slot=7 tapedrive all show;ctrl slot=7 tapedrive all show detail",
     0},
    {"nonarray-ssd.txt", NON_ARRAY,
     "ctrl nonvt pd all show;ctrl nonvt pd all show detail;ctrl nonvt show ssdinfo;ctrl nonvt show ssdinfo detail;"
     "ctrl nonvt show ssdinfo summary",
     0},
};

INSTANTIATE_TEST_SUITE_P(Drives, ShowDrivesTest, ::testing::ValuesIn(CASES), E2E::expectedFileStem<Case>);

// The settings of enclosure processors are read only by the interactive shell, which starts
// with every read of the configuration module offered; a one-shot show offers the read-only
// set, without them.
TEST_F(ShowDrivesTest, TheShellShowsTheProcessorsSettingsAndVersions)
{
    const auto result = run(onCopyOf(PROCESSORS, ""), "ctrl slot=8 enclosure all show detail\nctrl slot=8 show config\nexit\n");
    EXPECT_EQ(result.output, contentOf(DRIVE_DATA + "enclosure-processors-shell.txt"));
    EXPECT_EQ(result.status, 0);
}

TEST_F(ShowDrivesTest, AOneShotShowHasTheVersionsButNotTheSettings)
{
    const auto result = run(onCopyOf(PROCESSORS, "ctrl slot=8 enclosure all show detail"));
    EXPECT_EQ(result.output, contentOf(DRIVE_DATA + "enclosure-processors.txt"));
    EXPECT_EQ(result.status, 0);
}

} // namespace
