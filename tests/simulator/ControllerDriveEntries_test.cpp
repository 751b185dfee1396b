#include <fstream>
#include <functional>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Host.h"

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

// Within a command the tree compares only the controllers the store knows a change touched: a
// change of one controller, a change of the whole machine after it and one of a controller
// again each show in the tree read after it.
TEST(ControllerDriveEntriesTest, EveryChangeWithinACommandShowsInTheTreeHoweverTheStoreTookIt)
{
    TestSupport::SimulatedMachine machine{TestSupport::smallMachine()};
    Simulator::MachineStore& store = machine.host().store();
    store.beginCommand();
    ASSERT_NE(TestSupport::hostFileText("/proc/driver/tvork/tvork0").find("Logical drives: 2\n"), std::string::npos);
    const auto registerOnController = [&](std::size_t drive, bool visible) {
        return store.updateController(0, [&](Simulator::ControllerDescription& controller) {
            controller.arrays.at(0).logicalDrives.at(drive).visible = visible;
            return true;
        });
    };
    const auto registerInMachine = [&](std::size_t drive, bool visible) {
        return store.update([&](Simulator::Machine& changed) {
            changed.controllers.at(0).arrays.at(0).logicalDrives.at(drive).visible = visible;
            return true;
        });
    };
    const struct {
        const char* change;
        std::function<bool()> apply;
        const char* entryLine;
        bool secondNode; // the block driver's node of a second logical drive
    } steps[] = {
        {"the second logical drive unregistered on its controller", [&] { return registerOnController(1, false); },
         "Logical drives: 1\n", false},
        {"registered again in the whole machine", [&] { return registerInMachine(1, true); }, "Logical drives: 2\n", true},
        {"the first unregistered on its controller after that", [&] { return registerOnController(0, false); },
         "Logical drives: 1\n", false},
        {"both unregistered in the whole machine", [&] { return registerInMachine(1, false); }, "Logical drives: 0\n", false},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.change);
        ASSERT_TRUE(step.apply());
        const std::string entry = TestSupport::hostFileText("/proc/driver/tvork/tvork0");
        EXPECT_NE(entry.find(step.entryLine), std::string::npos) << entry;
        EXPECT_EQ(Platform::host().access("/dev/tvork/c0d1", F_OK) == 0, step.secondNode);
    }
    EXPECT_TRUE(store.endCommand());
}

} // namespace
