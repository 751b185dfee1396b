#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "MachineCopy.h"
#include "StovaneProcess.h"

// The controllers of the other driver paths, seen as the administrator sees them (their disk
// names, mount points and the lock of a mounted disk among them): the hypervisor's
// SCSI-attached and software-RAID drivers, the SCSI generic driver on Linux (also when the SCSI
// host fails the disks' identifier reads), a plain adapter whose host fails the drive-type
// reads of two of its drives, and the storage systems behind host controllers. Each whole
// output is compared with its expected file in data/paths.
namespace {

using E2E::Launch;
using E2E::contentOf;
using E2E::run;

const std::string PATHS_DATA = std::string(STOVANE_TEST_DATA) + "/paths/";

struct Case {
    const char* expected;
    const char* machine;
    const char* command;
    int status = 0;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.expected; }

class DriverPathsTest : public ::testing::TestWithParam<Case> {
protected:
    Launch onCopyOf(const std::string& machine, const std::string& command) const
    {
        return m_copy.onCopyOf(PATHS_DATA + machine, {command});
    }

private:
    E2E::MachineCopy m_copy{"stovane-paths"};
};

TEST_P(DriverPathsTest, PrintsTheExpectedOutput)
{
    const Case& item = GetParam();
    const auto result = run(onCopyOf(item.machine, item.command));
    EXPECT_EQ(result.output, contentOf(PATHS_DATA + item.expected)) << item.command;
    EXPECT_EQ(result.status, item.status) << item.command;
}

const Case CASES[] = {
    {"hypervisor-brief.txt", "hypervisor.json", "ctrl all show"},
    {"hypervisor-config.txt", "hypervisor.json", "ctrl all show config"},
    {"hypervisor-status.txt", "hypervisor.json", "ctrl all show status"},
    {"hypervisor-targets.txt", "hypervisor.json",
     "ctrl sn=PDNMF0NADR0001 show status;ctrl slot=2 ld all show detail;ctrl slot=5 ld all show detail;"
     "ctrl slot=2 pd 1I:1:3 show;ctrl slot=2 enclosure all show"},
    {"scsi-generic-brief.txt", "scsi-generic.json", "ctrl all show"},
    {"scsi-generic-config.txt", "scsi-generic.json", "ctrl all show config"},
    {"scsi-generic-status.txt", "scsi-generic.json", "ctrl all show status"},
    {"scsi-generic-targets.txt", "scsi-generic.json",
     "ctrl sn=PDNMF0SCSG0002 show status;ctrl slot=2 ld all show detail;ctrl slot=5 ld all show detail;"
     "ctrl slot=5 pd all show"},
    // The disk of slot 5's logical drive does not answer its identification: the drive shows
    // no disk and no mount points, says what it could not read, and the command fails.
    {"host-status-disk-names.txt", "scsi-generic-host-status.json",
     "ctrl slot=2 ld all show detail;ctrl slot=5 ld all show detail", 1},
    // Two of the plain adapter's drives whose identification the host adapter failed: each is
    // shown with what could not be read, and the command fails.
    {"plain-host-status.txt", "plain-host-status.json", "ctrl nonvt show;ctrl nonvt pd all show", 1},
    {"remote-brief.txt", "remote-controllers.json", "ctrl all show"},
    {"remote-config.txt", "remote-controllers.json", "ctrl all show config"},
    {"remote-status.txt", "remote-controllers.json", "ctrl all show status"},
    {"remote-targets.txt", "remote-controllers.json",
     "ctrl csn=P56MLV0RMT01 show;ctrl csn=P56MLV0RMT02 show status;ctrl csn=SGH0TRV0RMT1 pd all show;"
     "ctrl csn=P56MLV0RMT01 ld all show status"},
};

INSTANTIATE_TEST_SUITE_P(Paths, DriverPathsTest, ::testing::ValuesIn(CASES), E2E::expectedFileStem<Case>);

// The commands each node carried in one run, as the simulated host counts them.
std::map<std::string, unsigned> commandCounts(const std::string& file)
{
    std::map<std::string, unsigned> counts;
    std::ifstream lines(file);
    std::string node;
    unsigned count = 0;
    while (lines >> node >> count)
        counts[node] += count;
    return counts;
}

// A controller whose identify reply reports more than its first 512 bytes is read again with
// a buffer of that length, by the library's discovery and by the program: the same view, more
// commands on its node than when it reports 512.
TEST(DriverPathsGrowthTest, ALongerIdentifyReplyIsReadAgain)
{
    const TestSupport::TempDirectory folder{"stovane-growth"};
    const auto runOn = [&](bool longer) {
        nlohmann::json machine = nlohmann::json::parse(contentOf(PATHS_DATA + "hypervisor.json"));
        if (!longer)
            machine["controllers"][0].erase("identifyLength");
        const std::string copy = folder.file(longer ? "longer.json" : "plain.json");
        std::ofstream(copy) << machine.dump(2);
        const std::string counts = copy + ".counts";
        const auto result = run(Launch{{"ctrl all show"},
                                       {"REVEVAD_SIMULATION=" + copy, "REVEVAD_SIMULATION_COMMANDS=" + counts}});
        return std::make_pair(result.output, commandCounts(counts)["/dev/nadr0"]);
    };
    const auto [plainView, plainCommands] = runOn(false);
    const auto [longerView, longerCommands] = runOn(true);
    EXPECT_EQ(longerView, contentOf(PATHS_DATA + "hypervisor-brief.txt"));
    EXPECT_EQ(plainView, longerView);
    EXPECT_GT(plainCommands, 0u);
    EXPECT_GT(longerCommands, plainCommands);
}

} // namespace
