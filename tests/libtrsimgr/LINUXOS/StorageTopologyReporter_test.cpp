/*
 * Rewrites the description file of a simulated machine between checks and counts the topology
 * changes the reporter finds. The state handed out by one check goes into the next through the
 * fixture, so the order of checks in a test matters. The file holds the full machine, the machine
 * without its third drive, or text that does not parse.
 */
#include <fstream>
#include <list>
#include <string>

#include <gtest/gtest.h>

#include "libtrsimgr/LINUXOS/StorageTopologyReporter.h"
#include "support/SimulatedMachine.h"

namespace {

using OperatingSystem::StorageTopologyReporter;
using Changes = std::list<ChangeReporter::TopologyChange>;

// The leading comma is part of the text, so erasing it leaves a well-formed drive list. It has to
// match the text of smallMachine character for character.
const std::string THIRD_DRIVE =
    R"(,
      {"port": "1I", "box": 1, "bay": 3, "size": "300 GB", "type": "sas", "serialNumber": "D3", "model": "TARSEL DG0300"})";

std::string withoutThirdDrive(std::string machine)
{
    const std::size_t at = machine.find(THIRD_DRIVE);
    // If the two texts drift apart the test fails here, and erase then throws std::out_of_range.
    EXPECT_NE(at, std::string::npos);
    return machine.erase(at, THIRD_DRIVE.size());
}

// Each check hands on what it saw; a check reports one change when that differs from what the
// previous check saw, and the first check reports none.
class StorageTopologyReporterTest : public ::testing::Test {
protected:
    std::size_t check()
    {
        Changes changes;
        boost::shared_ptr<MemoryManaged> next;
        reporter.reportChanges(last, next, changes);
        EXPECT_TRUE(next);
        last = next;
        return changes.size();
    }

    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the next check.
    void replaceMachine(const std::string& text) { std::ofstream(machine.file(), std::ios::trunc) << text; }

    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    StorageTopologyReporter reporter;
    boost::shared_ptr<MemoryManaged> last;
};

TEST_F(StorageTopologyReporterTest, ADrivePulledAndPluggedBackWhileRunningIsReportedOnceEach)
{
    EXPECT_EQ(check(), 0u) << "the first check only gives the starting state";
    EXPECT_EQ(check(), 0u);

    replaceMachine(withoutThirdDrive(TestSupport::smallMachine()));
    EXPECT_EQ(check(), 1u);
    EXPECT_EQ(check(), 0u);

    replaceMachine(TestSupport::smallMachine());
    EXPECT_EQ(check(), 1u);
}

TEST_F(StorageTopologyReporterTest, TheTopologyShowsEveryDriveOfTheController)
{
    const std::string topology = StorageTopologyReporter::currentTopology();
    EXPECT_NE(topology.find("/proc/driver/tvork/tvork0\n"), std::string::npos) << topology;
    EXPECT_NE(topology.find("drive 1I:1:3 D3\n"), std::string::npos) << topology;
    EXPECT_NE(topology.find("/sys/block\n"), std::string::npos) << topology;
}

// A machine file that turns broken keeps the last good machine, so nothing is reported.
TEST_F(StorageTopologyReporterTest, ABrokenMachineFileReportsNoChange)
{
    // Takes the starting state; without it the zero below would come from being the first check.
    check();
    replaceMachine("{ broken");
    EXPECT_EQ(check(), 0u);
}

} // namespace
