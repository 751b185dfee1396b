#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The drive-control settings of modify run by the built program on a copy of the demo
// machine: the drive rescan, the fail of a physical drive and the re-enable of a logical drive
// the controller disabled. What each command prints and returns, what the next process shows
// and what the machine file keeps; a refused command leaves the file byte for byte.
namespace {

using E2E::FORCED_REFUSAL;
using E2E::RunResult;
using E2E::UNSUPPORTED;
using E2E::contentOf;
using E2E::unsupportedBecause;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/drive-control/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

// The demo's controllers in the machine file.
constexpr int SLOT_2 = 0;
constexpr int SLOT_4 = 1;


const std::string NOT_A_CONTROLLER = "\nError: The specified target must be a controller.\n\n";
const std::string NOT_A_PHYSICAL_DRIVE = "\nError: The specified target must be a physical drive.\n\n";
const std::string NOT_A_LOGICAL_DRIVE = "\nError: The specified target must be a logicaldrive.\n\n";
const std::string NOT_AN_ARRAY = "\nError: The specified target must be an array.\n\n";

class DriveControlTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    DriveControlTest() : ChangingMachine(DEMO_MACHINE, "stovane-drive-control") {}

    json machineFile() const { return json::parse(machineText()); }

    void change(const std::function<void(json&)>& edit) const
    {
        json machine = machineFile();
        edit(machine);
        std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2);
    }

    void expectRun(const std::string& command, const std::string& output, int status) const
    {
        const RunResult result = stovane(command);
        EXPECT_EQ(result.output, output) << command;
        EXPECT_EQ(result.status, status) << command;
    }

    // Each command answers as given and leaves the machine file as it was.
    struct Refusal {
        const char* command;
        std::string output;
    };
    void expectRefusals(std::initializer_list<Refusal> refusals) const
    {
        const std::string original = machineText();
        for (const Refusal& refusal : refusals) {
            expectRun(refusal.command, refusal.output, 1);
            EXPECT_EQ(machineText(), original) << refusal.command;
        }
    }
};

TEST_F(DriveControlTest, TheRescanRunsOnEveryTargetController)
{
    const std::string shown = stovane("ctrl all show config").output;
    expectRun("ctrl slot=2 modify pdrescan", "", 0);
    // A value and a further parameter are not read.
    expectRun("ctrl slot=4 modify pdrescan=yes size=5", "", 0);
    EXPECT_EQ(stovane("ctrl all show config").output, shown) << "a rescan finds the same drives";
    EXPECT_EQ(machineFile()["controllers"][SLOT_4].count("backgroundActivity"), 0U)
        << "the controller is not left paused";
}

TEST_F(DriveControlTest, TheRescanIsRefusedWhereItIsNotOffered)
{
    expectRefusals({{"ctrl slot=2 ld 1 modify pdrescan", NOT_A_CONTROLLER}});
    // The storage system stands for its controller and offers no rescan.
    expectRun("ctrl all modify pdrescan", UNSUPPORTED, 1);
}

TEST_F(DriveControlTest, AFailedDriveShowsFailedAndItsLogicalDriveDegrades)
{
    expectRun("ctrl slot=4 pd 1I:1:2 modify failpd forced", "", 0);
    const json drive = machineFile()["controllers"][SLOT_4]["drives"][1];
    EXPECT_EQ(drive["status"], "failed");
    EXPECT_EQ(drive["failedByCommand"], true);
    EXPECT_EQ(machineFile()["controllers"][SLOT_4]["arrays"][0]["logicalDrives"][0]["status"], "interim recovery");
    EXPECT_EQ(stovane("ctrl slot=4 show config").output, contentOf(DATA + "slot4-drive-failed.txt"));
    EXPECT_EQ(stovane("ctrl slot=4 pd 1I:1:2 show").output, contentOf(DATA + "slot4-failed-drive.txt"));

    // A second drive of the RAID 5 array is more than it rides out.
    expectRun("ctrl slot=4 pd 1I:1:3 modify disablepd forced", "", 0);
    EXPECT_EQ(machineFile()["controllers"][SLOT_4]["arrays"][0]["logicalDrives"][0]["status"], "failed");
}

TEST_F(DriveControlTest, BothNamesOfTheFailFailTheUnassignedDriveOfAnOlderController)
{
    expectRun("ctrl slot=2 pd 1:5 modify failpd disablepd forced", "", 0);
    EXPECT_EQ(machineFile()["controllers"][SLOT_2]["drives"][5]["status"], "failed");
    const std::string shown = stovane("ctrl slot=2 show config").output;
    EXPECT_NE(shown.find("physicaldrive 1:5   (port 1:id 5 , SAS, 146.0 GB, Failed)"), std::string::npos) << shown;
}

TEST_F(DriveControlTest, ARefusedFailChangesNothing)
{
    expectRefusals({
        {"ctrl slot=4 pd 1I:1:2 modify failpd", FORCED_REFUSAL},
        {"ctrl slot=4 ld 1 modify failpd forced", NOT_A_PHYSICAL_DRIVE},
    });
}

// Logical drive 1 of slot 4 after a failed transformation, logical drive 2 waiting for its
// exchanged media.
class ReenableTest : public DriveControlTest {
protected:
    ReenableTest()
    {
        change([](json& machine) {
            machine["controllers"][SLOT_4]["arrays"][0]["logicalDrives"][0]["expandFailure"] = true;
            machine["controllers"][SLOT_4]["arrays"][1]["logicalDrives"][0]["mediaExchangeReady"] = true;
            machine["controllers"][SLOT_2]["arrays"][1]["logicalDrives"][0]["expandFailure"] = true;
        });
    }

    json logicalDrive(int controller, int array) const
    {
        return machineFile()["controllers"][controller]["arrays"][array]["logicalDrives"][0];
    }
};

TEST_F(ReenableTest, ADisabledLogicalDriveComesBack)
{
    expectRun("ctrl slot=4 ld 1 modify reenable forced", "", 0);
    EXPECT_FALSE(logicalDrive(SLOT_4, 0).contains("expandFailure"));
    expectRun("ctrl slot=4 ld 2 modify reenable forced", "", 0);
    EXPECT_FALSE(logicalDrive(SLOT_4, 1).contains("mediaExchangeReady"));
    // The next process finds them enabled: nothing is left to re-enable.
    const std::string notDisabled = unsupportedBecause("Logical drive not disabled");
    expectRefusals({
        {"ctrl slot=4 ld 1 modify reenable forced", notDisabled},
        {"ctrl slot=4 ld 2 modify reenable forced", notDisabled},
    });
}

TEST_F(ReenableTest, ARefusedReenableChangesNothing)
{
    expectRefusals({
        {"ctrl slot=4 ld 1 modify reenable", FORCED_REFUSAL},
        {"ctrl slot=4 modify reenable forced", NOT_A_LOGICAL_DRIVE},
        // Logical drive 3 lies on an array with a failed drive.
        {"ctrl slot=2 ld 3 modify reenable forced", unsupportedBecause("Array status not ok")},
    });
    EXPECT_TRUE(logicalDrive(SLOT_4, 0)["expandFailure"]);
}

TEST_F(DriveControlTest, TheRefreshIsOfferedOnlyWhereItHasWorkToDo)
{
    expectRefusals({
        {"ctrl slot=4 array A modify ldrefresh", unsupportedBecause("Array status ok")},
        {"ctrl slot=2 array B modify ldrefresh", unsupportedBecause("Has failed data drive")},
        {"ctrl slot=4 ld 1 modify ldrefresh", NOT_AN_ARRAY},
    });
}

} // namespace
