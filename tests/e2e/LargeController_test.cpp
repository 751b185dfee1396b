#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "StovaneProcess.h"
#include "support/LargeControllerMachine.h"
#include "support/TempDirectory.h"

// A controller of more drives and logical drives than the replies' direct maps hold: 200 drives
// in 20 arrays of two logical drives each, drive 129 failed, drives 198 and 199 spares of the
// last array. Every drive and logical drive shows once, in its own array.
namespace {

using E2E::Launch;
using E2E::run;

const TestSupport::LargeController LAYOUT{200, 20, 129};

// "A" ... "T": the names the arrays get in file order.
std::string arrayName(unsigned index)
{
    return std::string(1, static_cast<char>('A' + index));
}

struct Shown {
    std::string array; // the array heading the line stands under; "unassigned" below that heading
    std::string line;
};

// The device lines of a configuration view, by the word that names the device, with the
// array they stand under.
std::map<std::string, std::vector<Shown>> devicesOf(const std::string& output, const std::string& kind)
{
    std::map<std::string, std::vector<Shown>> devices;
    std::istringstream lines(output);
    std::string line;
    std::string array;
    const std::string prefix = "      " + kind + " ";
    while (std::getline(lines, line)) {
        if (line.rfind("   array ", 0) == 0)
            array = line.substr(9, line.find(' ', 9) - 9);
        else if (line == "   unassigned")
            array = "unassigned";
        else if (line.rfind(prefix, 0) == 0)
            devices[line.substr(prefix.size(), line.find(' ', prefix.size()) - prefix.size())].push_back({array, line});
    }
    return devices;
}

class LargeControllerTest : public ::testing::Test {
protected:
    E2E::RunResult show(const std::string& command) const
    {
        const std::string machine = m_folder.file("machine.json");
        std::ofstream(machine) << LAYOUT.json();
        return run(Launch{{command}, {"REVEVAD_SIMULATION=" + machine}});
    }

private:
    TestSupport::TempDirectory m_folder{"stovane-large"};
};

TEST_F(LargeControllerTest, ShowConfigListsEveryDriveOnceInItsArray)
{
    const auto result = show("ctrl all show config");
    ASSERT_EQ(result.status, 0) << result.output;
    const auto drives = devicesOf(result.output, "physicaldrive");
    EXPECT_EQ(drives.size(), LAYOUT.drives);
    for (unsigned n = 0; n < LAYOUT.drives; ++n) {
        const auto found = drives.find(LAYOUT.nameOf(n));
        ASSERT_NE(found, drives.end()) << "drive " << n;
        ASSERT_EQ(found->second.size(), 1U) << "drive " << n;
        EXPECT_EQ(found->second[0].array, arrayName(LAYOUT.arrayOf(n))) << found->second[0].line;
        EXPECT_EQ(found->second[0].line.find(", spare)") != std::string::npos, LAYOUT.isSpare(n)) << found->second[0].line;
    }
    EXPECT_NE(result.output.find("      physicaldrive 1I:3:2 (port 1I:box 3:bay 2, SAS, 300 GB, Failed)\n"), std::string::npos);
    EXPECT_NE(result.output.find("      physicaldrive 1I:4:8 (port 1I:box 4:bay 8, SAS, 300 GB, OK, spare)\n"), std::string::npos);
}

TEST_F(LargeControllerTest, ShowConfigListsEveryLogicalDriveInItsArray)
{
    const auto result = show("ctrl all show config");
    ASSERT_EQ(result.status, 0) << result.output;
    const auto logicalDrives = devicesOf(result.output, "logicaldrive");
    EXPECT_EQ(logicalDrives.size(), 2 * LAYOUT.arrays);
    for (unsigned number = 1; number <= 2 * LAYOUT.arrays; ++number) {
        const auto found = logicalDrives.find(std::to_string(number));
        ASSERT_NE(found, logicalDrives.end()) << "logical drive " << number;
        ASSERT_EQ(found->second.size(), 1U) << "logical drive " << number;
        EXPECT_EQ(found->second[0].array, arrayName((number - 1) / 2)) << found->second[0].line;
    }
    EXPECT_NE(result.output.find("      logicaldrive 25 (93.1 GB, RAID 5, Interim Recovery Mode)\n"), std::string::npos);
    EXPECT_NE(result.output.find("      logicaldrive 40 (93.1 GB, RAID 5, OK)\n"), std::string::npos);
}

TEST_F(LargeControllerTest, StatusListsEveryLogicalDrive)
{
    const auto result = show("ctrl slot=1 ld all show status");
    ASSERT_EQ(result.status, 0) << result.output;
    std::istringstream lines(result.output);
    std::string line;
    unsigned shown = 0;
    while (std::getline(lines, line))
        shown += line.rfind("   logicaldrive ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(shown, 2 * LAYOUT.arrays);
    EXPECT_NE(result.output.find("   logicaldrive 33 (93.1 GB, 5): OK\n"), std::string::npos);
    EXPECT_NE(result.output.find("   logicaldrive 26 (93.1 GB, 5): Interim Recovery Mode\n"), std::string::npos);
}

} // namespace
