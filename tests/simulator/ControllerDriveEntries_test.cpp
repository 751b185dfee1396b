#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "support/HostFiles.h"
#include "support/SimulatedMachine.h"

namespace {

// The driver's entry of a controller lists its drives after its logical drives, so that the
// entry changes when a drive is plugged in or pulled while a process runs.
TEST(ControllerDriveEntriesTest, TheControllerEntryListsItsDrivesAndFollowsTheMachineFile)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    const std::string before = TestSupport::hostFileText("/proc/driver/tvork/tvork0");
    EXPECT_NE(before.find("Logical drives: 2\n"), std::string::npos) << before;
    const std::string drives = "\nPhysical drives: 3\ndrive 1I:1:1 D1\ndrive 1I:1:2 D2\ndrive 1I:1:3 D3\n";
    ASSERT_GE(before.size(), drives.size());
    EXPECT_EQ(before.substr(before.size() - drives.size()), drives) << before;

    std::string changed = TestSupport::smallMachine();
    const std::string serial = "\"serialNumber\": \"D3\"";
    changed.replace(changed.find(serial), serial.size(), "\"serialNumber\": \"NEW3\"");
    std::ofstream(machine.file(), std::ios::trunc) << changed;

    const std::string after = TestSupport::hostFileText("/proc/driver/tvork/tvork0");
    EXPECT_NE(after.find("drive 1I:1:3 NEW3\n"), std::string::npos) << after;
    EXPECT_EQ(after.find("drive 1I:1:3 D3\n"), std::string::npos) << after;
}

} // namespace
