#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "support/RefusalTexts.h"

// The transformations of an array's life, run by the built program one after another on a
// copy of the demo machine: array A of slot 4 is expanded onto the unassigned drives, its
// logical drive extended and migrated, the array shrunk and moved onto another drive, and the
// failed drive of slot 2's array B replaced by a heal. After each change the next process
// shows the transformation while the controller runs it and the new geometry once it has
// finished; the commands that are refused leave the machine file byte for byte.
namespace {

using E2E::contentOf;
using E2E::FORCED_REFUSAL;
using E2E::RunResult;
using E2E::unsupportedBecause;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/transform/demo/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

// The percent at which the tests hold a running transformation, so that its view does not
// follow the clock.
constexpr int HELD_PERCENT = 40;
const std::string HELD_PROGRESS = std::to_string(HELD_PERCENT) + "% complete";

using Replacements = std::vector<std::pair<std::string, std::string>>;

// A view made from another by replacing texts in it, each of which must be there.
std::string replaced(std::string view, const Replacements& replacements)
{
    for (const auto& [from, to] : replacements) {
        const std::size_t at = view.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) {
            view.replace(at, from.size(), to);
        }
    }
    return view;
}

// While array A's logical drive is transformed it shows the percent done in place of its status.
const Replacements ARRAY_A_RUNNING = {{"RAID 5, OK)", "RAID 5, Transforming, " + HELD_PROGRESS + ")"}};

class TransformDemoTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    TransformDemoTest() : ChangingMachine(DEMO_MACHINE, "stovane-transform-demo") {}

    // Holds every transformation of the machine at a percent, as a paused controller would.
    void holdTransformations() const
    {
        json machineFile = json::parse(machineText());
        for (json& controller : machineFile["controllers"]) {
            for (json& array : controller["arrays"]) {
                for (json& logicalDrive : array["logicalDrives"]) {
                    if (logicalDrive.contains("transformation")) {
                        logicalDrive["transformation"]["percent"] = HELD_PERCENT;
                    }
                }
            }
        }
        std::ofstream(machine(), std::ios::trunc) << machineFile.dump(2);
    }

    json arrayOfSlot(int slot, const std::string& name) const
    {
        const json machineFile = json::parse(machineText());
        for (const json& controller : machineFile["controllers"]) {
            if (controller.value("slot", -1) != slot) {
                continue;
            }
            for (const json& array : controller["arrays"]) {
                if (array.value("name", "") == name) {
                    return array;
                }
            }
        }
        ADD_FAILURE() << "no array " << name << " in slot " << slot;
        return json();
    }

    // The next process's view of the controller while the change runs and once it has run.
    void expectRunningThenDone(const std::string& view, const std::string& done, const Replacements& running,
                               const std::string& step) const
    {
        holdTransformations();
        const RunResult whileRunning = stovane(view);
        EXPECT_EQ(whileRunning.output, replaced(contentOf(DATA + done), running)) << step;
        EXPECT_EQ(whileRunning.status, 0) << step;
        finishTransformations();
        const RunResult finished = stovane(view);
        EXPECT_EQ(finished.output, contentOf(DATA + done)) << step;
        EXPECT_EQ(finished.status, 0) << step;
    }
};

struct Step {
    const char* command;
    const char* done;  // what "ctrl slot=4 show config" of the next process prints once it has run
};

TEST_F(TransformDemoTest, ArrayAIsExpandedExtendedMigratedShrunkAndMoved)
{
    const Step steps[] = {
        {"ctrl slot=4 array A add drives=2E:1:3,2E:1:4", "expanded.txt"},
        {"ctrl slot=4 ld 1 modify size=1000000 forced", "extended.txt"},
        {"ctrl slot=4 ld 1 modify raid=5 stripsize=128", "migrated.txt"},
        {"ctrl slot=4 array A remove drives=2E:1:4", "shrunk.txt"},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:2,1I:1:3,2E:1:4", "moved.txt"},
    };
    for (const Step& step : steps) {
        const RunResult result = stovane(step.command);
        EXPECT_EQ(result.output, "") << step.command;
        EXPECT_EQ(result.status, 0) << step.command;
        expectRunningThenDone("ctrl slot=4 show config", step.done, ARRAY_A_RUNNING, step.command);
    }
    const json arrayA = arrayOfSlot(4, "A");
    EXPECT_EQ(arrayA["drives"], json::parse(R"(["1I:1:1", "1I:1:2", "1I:1:3", "2E:1:4"])"));
    const json& logicalDrive = arrayA["logicalDrives"].at(0);
    EXPECT_EQ(logicalDrive["raid"], "5");
    EXPECT_EQ(logicalDrive["size"], "1048576 MB");
    EXPECT_EQ(logicalDrive["stripeSize"], "128 KiB");
}

TEST_F(TransformDemoTest, TheFailedDriveOfArrayBIsReplacedByHealing)
{
    const std::string original = machineText();
    const RunResult refused = stovane("ctrl slot=2 array B heal");
    EXPECT_EQ(refused.output, FORCED_REFUSAL);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(machineText(), original);

    const RunResult healed = stovane("ctrl slot=2 array B heal forced");
    EXPECT_EQ(healed.output, "");
    EXPECT_EQ(healed.status, 0);
    // The unassigned drive 1:5 takes the failed drive's place and is rebuilt.
    const Replacements rebuilding = {
        {"RAID 1, OK)", "RAID 1, Recovering, " + HELD_PROGRESS + ")"},
        {"physicaldrive 1:5   (port 1:id 5 , SAS, 146.0 GB, OK)", "physicaldrive 1:5   (port 1:id 5 , SAS, 146.0 GB, Rebuilding)"},
    };
    expectRunningThenDone("ctrl slot=2 show config", "healed.txt", rebuilding, "heal");
    EXPECT_EQ(arrayOfSlot(2, "B")["drives"], json::parse(R"(["1I:1:7", "1I:1:6"])"));
}

struct Refusal {
    const char* command;
    std::string output;
    int status;
};

void expectRefusals(const E2E::ChangingMachine& machine, const std::vector<Refusal>& refusals)
{
    const std::string original = machine.machineText();
    for (const Refusal& refusal : refusals) {
        const RunResult result = machine.stovane(refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, refusal.status) << refusal.command;
        EXPECT_EQ(machine.machineText(), original) << refusal.command;
    }
}

TEST_F(TransformDemoTest, RefusedChangesLeaveTheMachineFileByteForByte)
{
    expectRefusals(*this, {
        {"ctrl slot=4 ld 1 modify size=max", FORCED_REFUSAL, 1},
        // Drives of another size need forced, and a move onto drives of another type is no move.
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:2,2E:1:1", FORCED_REFUSAL, 1},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:2,2E:1:1 forced",
         unsupportedBecause("Valid replacement array not available"), 1},
        {"ctrl slot=4 array A modify drives=1I:1:3,1I:1:1,1I:1:2",
         "No changes to the current array configuration have been made.\n", 0},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:2,2E:1:5 forced",
         "\n"
         "Error: Cannot create array. Cannot add physical drive 2E:1:5\n"
         "\n", 1},
        // A RAID 5 array of three drives cannot give one up, neither removed nor left out of a drive list.
        {"ctrl slot=4 array A remove drives=1I:1:3", unsupportedBecause("Minimum physical drives not reached"), 1},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:2", unsupportedBecause("Minimum physical drives not reached"), 1},
        // The drives the array may move to: its own and the unassigned ones of its type.
        {"ctrl slot=4 array A modify drives=?",
         "Available options are:\n   physicaldrive 1I:1:1 (current value)\n   physicaldrive 1I:1:2 (current value)\n"
         "   physicaldrive 1I:1:3 (current value)\n   physicaldrive 2E:1:3\n   physicaldrive 2E:1:4\n",
         0},
        // Two unassigned SATA drives cannot replace three drives.
        {"ctrl slot=4 array A modify drivetype=sata drives=?", "Available options are:\n", 0},
        {"ctrl slot=4 array A modify drives=1I:1:1,2E:1:3,1I:1:4", FORCED_REFUSAL, 1},
    });
}

TEST_F(TransformDemoTest, WhileArrayATransformsItsGeometryIsNotChanged)
{
    ASSERT_EQ(stovane("ctrl slot=4 array A add drives=2E:1:3,2E:1:4").status, 0);
    const std::string transforming = unsupportedBecause("Array is transforming");
    expectRefusals(*this, {
        {"ctrl slot=4 ld 1 modify size=max forced",
         "\n"
         "Error: The logical drive is in a state which prevents this operation from\n"
         "       completing. Use the \"show\" command for more information.\n"
         "\n",
         1},
        {"ctrl slot=4 array A remove drives=2E:1:4", transforming, 1},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:2,1I:1:3,2E:1:4,2E:1:3", transforming, 1},
    });
}

struct ShrinkCase {
    const char* command;
    std::string output;
    int status;
    std::vector<std::string> drivesLeft;  // empty: the machine file stays as it was
};

// Array A expanded onto five drives may give up one or two; each removal runs on the expanded
// machine as it was.
TEST_F(TransformDemoTest, TheRemovalOfDrivesFollowsTheShrinkRules)
{
    ASSERT_EQ(stovane("ctrl slot=4 array A add drives=2E:1:3,2E:1:4").status, 0);
    finishTransformations();
    const std::string expanded = machineText();
    const std::string shrinkTypes = "\nAvailable options are:\n   original (default value)\n\n";
    const std::vector<std::string> fourDrives = {"1I:1:1", "1I:1:2", "1I:1:3", "2E:1:3"};
    const ShrinkCase cases[] = {
        {"ctrl slot=4 array A remove drives=2E:1:4 modifyparitygroups=?", shrinkTypes + TestSupport::NOT_REMOVED, 1, {}},
        {"ctrl slot=4 array A remove drives=2E:1:4 modifyparitygroups=maybe", shrinkTypes + TestSupport::NOT_REMOVED, 1, {}},
        // A RAID 5 array has no parity groups to take away.
        {"ctrl slot=4 array A remove drives=2E:1:4 modifyparitygroups=yes", TestSupport::NOT_REMOVED, 1, {}},
        {"ctrl slot=4 array A remove drives=2E:1:3,2E:1:4,1I:1:3",
         "\n"
         "Error: To shrink this array please select at most 2 drive(s).\n"
         "\n", 1, {}},
        {"ctrl slot=4 array A remove drives=2E:1:1",
         TestSupport::NOT_REMOVED + "\n"
                      "Error: To shrink this array please select at least 1 drive(s).\n"
                      "\n", 1, {}},
        // A drive that is not there is reported, and the array still gives up the one that is.
        {"ctrl slot=4 array A remove drives=2E:1:4,2E:1:9", TestSupport::NOT_REMOVED, 1, fourDrives},
        {"ctrl slot=4 array A remove drives=2E:1:4,2E:1:4", "", 0, fourDrives},
        {"ctrl slot=4 array A remove drives=2E:1:3,2E:1:4 modifyparitygroups=no", "", 0, {"1I:1:1", "1I:1:2", "1I:1:3"}},
    };
    for (const ShrinkCase& c : cases) {
        std::ofstream(machine(), std::ios::trunc) << expanded;
        const RunResult result = stovane(c.command);
        EXPECT_EQ(result.output, c.output) << c.command;
        EXPECT_EQ(result.status, c.status) << c.command;
        if (c.drivesLeft.empty()) {
            EXPECT_EQ(machineText(), expanded) << c.command;
        } else {
            EXPECT_EQ(arrayOfSlot(4, "A")["drives"], json(c.drivesLeft)) << c.command;
        }
    }
}

// Once its logical drive fills the five drives, array A has no drive to give up: neither a
// removal nor a drive list one drive short takes one out.
TEST_F(TransformDemoTest, AnArrayWhoseDataFillsItsDrivesIsNotShrunk)
{
    ASSERT_EQ(stovane("ctrl slot=4 array A add drives=2E:1:3,2E:1:4").status, 0);
    finishTransformations();
    ASSERT_EQ(stovane("ctrl slot=4 ld 1 modify size=max forced").status, 0);
    finishTransformations();
    const std::string noDriveToSpare = unsupportedBecause("Minimum physical drives not reached");
    expectRefusals(*this, {
        {"ctrl slot=4 array A remove drives=2E:1:4", noDriveToSpare, 1},
        {"ctrl slot=4 array A remove drives=2E:1:4 forced", noDriveToSpare, 1},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:2,1I:1:3,2E:1:3 forced", noDriveToSpare, 1},
    });
}

} // namespace
