/*
 * Changes controller settings by running the built program and reads the effect back from outside
 * it. The runs of one test share a machine copy, so a command starts from what the earlier ones
 * left and their order matters. Most tests get that copy from the fixture, while the table of
 * single settings makes a new one for each row so that no row sees another's change. Printed text
 * is compared with literals or with files in the test data, and kept values are read by parsing
 * the machine file again.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The advanced controller settings and the array accelerator run by the built program on a
// copy of the demo machine, whose controller in slot 2 has the tuning options: what each
// setting prints, what the next process shows, what the machine file keeps, and that a
// refused value changes nothing.
namespace {

using E2E::RunResult;
using E2E::contentOf;
using nlohmann::json;

const std::string TUNING_DATA = std::string(STOVANE_TEST_DATA) + "/controller-tuning/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

// Protected inheritance lets the test bodies, which gtest derives from this class, call stovane
// and machineText directly. Gtest builds a new fixture for each test, so the constructor runs
// again and settings do not carry over from one test to the next.
class ControllerTuningTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ControllerTuningTest() : ChangingMachine(DEMO_MACHINE, "stovane-controller-tuning") {}

    // Parses the file on each call, so a result taken before a command does not show what that
    // command wrote; call it again after a run. Slot 2 is the first entry of the controllers.
    json slot2() const { return json::parse(machineText())["controllers"][0]; }
};

// Each setting alone: nothing printed, its line in the next process's view, its field kept.
TEST(ControllerTuningSettings, EachSettingShowsInTheNextProcessAndStaysInTheMachineFile)
{
    struct Case {
        const char* setting;
        const char* shown;
        const char* field;
        json kept;
    };
    // Two rows keep the number 0 under a word: queuedepth=automatic is kept as 0 and shown as
    // Automatic, mnpdelay=0 is kept as 0 and shown as Disabled. The shown text must match to the
    // space, including the two spaces before "min".
    const Case cases[] = {
        {"queuedepth=8", "   Queue Depth: 8\n", "queueDepth", 8},
        {"queuedepth=automatic", "   Queue Depth: Automatic\n", "queueDepth", 0},
        {"elevatorsort=disable", "   Elevator Sort: Disabled\n", "elevatorSort", false},
        {"degradedperformanceoptimization=enable", "   Degraded Performance Optimization: Enabled\n",
         "degradedPerformanceOptimization", true},
        {"inconsistencyrepairpolicy=enable", "   Inconsistency Repair Policy: Enabled\n", "inconsistencyRepair", true},
        {"mnpdelay=30", "   Monitor and Performance Delay: 30  min\n", "monitorDelay", 30},
        {"mnpdelay=0", "   Monitor and Performance Delay: Disabled\n", "monitorDelay", 0},
        {"raid1writebuffering=enable", "   Raid1 Write Buffering: True\n", "raid1WriteBuffering", true},
        {"surfaceanalysiseventnotify=enable", "   Surface Analysis Inconsistency Notification: True\n",
         "inconsistencyNotification", true},
        {"waitforcacheroom=enable", "   Wait for Cache Room: True\n", "waitForCacheRoom", true},
    };
    for (const Case& item : cases) {
        // Declared inside the loop so that each setting is tried alone; this hides nothing from
        // the fixture because the test is a plain TEST without one.
        E2E::ChangingMachine machine(DEMO_MACHINE, "stovane-controller-tuning");
        const RunResult changed = machine.stovane(std::string("ctrl slot=2 modify ") + item.setting);
        EXPECT_EQ(changed.output, "") << item.setting;
        EXPECT_EQ(changed.status, 0) << item.setting;
        EXPECT_NE(machine.stovane("ctrl slot=2 show detail").output.find(item.shown), std::string::npos) << item.setting;
        // A field missing from the parsed object reads as null here, which equals none of the kept
        // values, so a setting that was shown but not written fails.
        EXPECT_EQ(json::parse(machine.machineText())["controllers"][0]["tuning"][item.field], item.kept) << item.setting;
    }
}

TEST_F(ControllerTuningTest, EverySettingChangedShowsInTheWholeView)
{
    for (const char* setting : {"queuedepth=16", "elevatorsort=disable", "degradedperformanceoptimization=enable",
                                "inconsistencyrepairpolicy=enable", "mnpdelay=45", "raid1writebuffering=enable",
                                "surfaceanalysiseventnotify=enable", "waitforcacheroom=enable"}) {
        // The settings pile up on one copy, one run each. ASSERT ends the test at the first
        // failure, since the whole view compared below would be wrong anyway.
        ASSERT_EQ(stovane(std::string("ctrl slot=2 modify ") + setting).status, 0) << setting;
    }
    const RunResult shown = stovane("ctrl slot=2 show detail");
    EXPECT_EQ(shown.output, contentOf(TUNING_DATA + "all-changed-detail.txt"));
    EXPECT_EQ(shown.status, 0);
    // Switching back gives the demo's view again.
    for (const char* setting : {"queuedepth=automatic", "elevatorsort=enable", "degradedperformanceoptimization=disable",
                                "inconsistencyrepairpolicy=disable", "mnpdelay=60", "raid1writebuffering=disable",
                                "surfaceanalysiseventnotify=disable", "waitforcacheroom=disable"}) {
        ASSERT_EQ(stovane(std::string("ctrl slot=2 modify ") + setting).status, 0) << setting;
    }
    // The expected view comes from the show test data, not from this test's own folder, so a
    // change to the demo machine's detail view has to be made there.
    EXPECT_EQ(stovane("ctrl slot=2 show detail").output, contentOf(std::string(STOVANE_TEST_DATA) + "/show/demo-detail-legacy.txt"));
}

// The options each setting offers come from the operation's capabilities; a value outside them
// is refused by the setting with those options, and nothing is written.
TEST_F(ControllerTuningTest, QueriesAndRefusedValuesChangeNothing)
{
    struct Case {
        const char* command;
        const char* expected;  // file in data/controller-tuning
        int status;
    };
    // A query ends with status 0 and a refused value with 1, but on a controller without the
    // options a query fails like a setting does: mnpdelay=? on slot 4 gives 1. The wildcard row
    // uses disable because that is what the demo's view already has for slot 2, as the switching
    // back above shows; another value could change the file there.
    const Case cases[] = {
        {"ctrl slot=2 modify queuedepth=?", "queuedepth-options.txt", 0},
        {"ctrl slot=2 modify queuedepth=7", "queuedepth-refused.txt", 1},
        {"ctrl slot=2 modify elevatorsort=maybe", "elevatorsort-refused.txt", 1},
        {"ctrl slot=2 modify mnpdelay=?", "mnpdelay-options.txt", 0},
        {"ctrl slot=2 modify mnpdelay=1441", "mnpdelay-refused.txt", 1},
        {"ctrl slot=2 modify waitforcacheroom=?", "waitforcacheroom-options.txt", 0},
        {"ctrl slot=2 modify waitforcacheroom=on", "waitforcacheroom-refused.txt", 1},
        {"ctrl slot=4 modify queuedepth=8", "no-tuning-options.txt", 1},
        {"ctrl csn=2S6520B123 modify queuedepth=8", "no-tuning-options.txt", 1},
        {"ctrl slot=4 modify mnpdelay=?", "no-tuning-options.txt", 1},
        {"ctrl all modify surfaceanalysiseventnotify=disable", "only-slot-2-notifies.txt", 1},
        {"ctrl slot=2 modify nobatterywritecache=maybe", "nobatterywritecache-refused.txt", 1},
    };
    // Read once for the whole table, as no row may write; if one did, the rows after it would fail
    // too.
    const std::string before = machineText();
    for (const Case& item : cases) {
        const RunResult result = stovane(item.command);
        EXPECT_EQ(result.output, contentOf(TUNING_DATA + item.expected)) << item.command;
        EXPECT_EQ(result.status, item.status) << item.command;
        EXPECT_EQ(machineText(), before) << item.command;
    }
}

// The array accelerator of one logical drive goes off and on again; the controller's other
// logical drives keep theirs.
TEST_F(ControllerTuningTest, TheArrayAcceleratorOfALogicalDriveIsSwitched)
{
    const RunResult off = stovane("ctrl slot=2 ld 2 modify arrayaccelerator=disable");
    EXPECT_EQ(off.output, "");
    EXPECT_EQ(off.status, 0);
    EXPECT_EQ(stovane("ctrl slot=2 ld all show detail").output, contentOf(TUNING_DATA + "ld2-accelerator-off.txt"));
    // Logical drive 2 is the second entry, index 1, of the first array. Off is kept as an explicit
    // false, and drive 1 beside it must not gain the key.
    const json drives = slot2()["arrays"][0]["logicalDrives"];
    EXPECT_EQ(drives[1]["arrayAccelerator"], false);
    EXPECT_FALSE(drives[0].contains("arrayAccelerator"));
    // Uses the other word for the same switch, so caching must undo what arrayaccelerator did.
    const RunResult on = stovane("ctrl slot=2 ld 2 modify caching=enable");
    EXPECT_EQ(on.output, "");
    EXPECT_EQ(on.status, 0);
    // On is kept by the key being absent, so switching back removes it and does not write true.
    EXPECT_FALSE(slot2()["arrays"][0]["logicalDrives"][1].contains("arrayAccelerator"));
}

// With a good battery the no-battery write cache changes only its switch; the cache sizes stay.
TEST_F(ControllerTuningTest, TheNoBatteryWriteCacheIsSwitched)
{
    const RunResult on = stovane("ctrl slot=2 modify nobatterywritecache=enable");
    EXPECT_EQ(on.output, "");
    EXPECT_EQ(on.status, 0);
    EXPECT_NE(stovane("ctrl slot=2 show detail").output.find("   No-Battery Write Cache: Enabled\n"), std::string::npos);
    // Compares the whole cache object, so a changed share, a lost key or an additional key fails
    // as well. The order of the keys does not matter.
    EXPECT_EQ(slot2()["cache"], json::parse(R"({"size": "512 MiB", "readPercent": 25, "writePercent": 75, "noBatteryWriteCache": true})"));
    EXPECT_EQ(stovane("ctrl slot=2 modify nobatterywritecache=disable").status, 0);
    // Unlike the array accelerator, this switch stays in the file as false once it has been turned
    // off.
    EXPECT_EQ(slot2()["cache"]["noBatteryWriteCache"], false);
}

TEST_F(ControllerTuningTest, AcceleratorValueOutsideTheChoicesChangesNothing)
{
    // The drive settings take enable and disable; "on" is refused with a fixed message that lists
    // no choices.
    const std::string before = machineText();
    const RunResult result = stovane("ctrl slot=2 ld 1 modify arrayaccelerator=on");
    EXPECT_EQ(result.output, "\nError: Invalid cache setting specified.\n\n");
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(machineText(), before);
}

} // namespace
