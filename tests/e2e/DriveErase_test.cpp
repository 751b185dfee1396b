#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "support/RefusalTexts.h"

// Drive erase run by the built program on a copy of the demo machine: an unassigned drive of
// slot 4 is erased with a pattern, the next process shows its progress and, once the
// controller has run the erase its time, its completion; the erased drive is returned to
// service. A running erase is stopped, and so is that of a logical drive, which is hidden
// from the host while it is erased. Every refused erase leaves the drive and the machine file
// byte for byte.
namespace {

using E2E::contentOf;
using E2E::RunResult;
using E2E::unsupportedBecause;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/drive-erase/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

// Slot 4's unassigned drive 2E:1:4, the eighth drive of the second controller.
constexpr int SLOT_4 = 1;
constexpr int DRIVE_2E_1_4 = 7;
constexpr int HELD_PERCENT = 40;
const std::string SHOW_DRIVE = "ctrl slot=4 pd 2E:1:4 show";

const std::string NOT_COMPLETED = TestSupport::INCOMPLETE;

class DriveEraseTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    DriveEraseTest() : ChangingMachine(DEMO_MACHINE, "stovane-drive-erase") {}

    json eraseOfDrive() const
    {
        return json::parse(machineText())["controllers"][SLOT_4]["drives"][DRIVE_2E_1_4].value("erase", json());
    }

    // Holds the drive's erase at a percent, so that its view does not follow the clock.
    void holdErase() const
    {
        json machineFile = json::parse(machineText());
        machineFile["controllers"][SLOT_4]["drives"][DRIVE_2E_1_4]["erase"]["percent"] = HELD_PERCENT;
        std::ofstream(machine(), std::ios::trunc) << machineFile.dump(2);
    }

    void expectRun(const std::string& command, const std::string& output, int status) const
    {
        const RunResult result = stovane(command);
        EXPECT_EQ(result.output, output) << command;
        EXPECT_EQ(result.status, status) << command;
    }
};

TEST_F(DriveEraseTest, AnUnassignedDriveIsErasedToCompletionAndReturnedToService)
{
    expectRun("ctrl slot=4 pd 2E:1:4 modify erase erasepattern=random_zero", "", 0);
    const json erase = eraseOfDrive();
    EXPECT_EQ(erase["state"], "erasing");
    EXPECT_EQ(erase["pattern"], 3);
    EXPECT_EQ(erase["seconds"], 5723) << "600 GB at 100 MiB a second";
    EXPECT_TRUE(erase.contains("startedAt"));

    holdErase();
    expectRun(SHOW_DRIVE, contentOf(DATA + "erasing.txt"), 0);
    expectRun("ctrl slot=4 show config", contentOf(DATA + "config-erasing.txt"), 0);

    // The erase's start goes back to the clock's beginning and its percent is released, as
    // for a transformation: it has run its time.
    finishTransformations();
    expectRun(SHOW_DRIVE, contentOf(DATA + "completed.txt"), 0);
    const std::string completed = machineText();
    expectRun("ctrl slot=4 pd 2E:1:4 modify stoperase", unsupportedBecause("Drive erase completed"), 1);
    expectRun("ctrl slot=4 pd 2E:1:4 modify erase", unsupportedBecause("Physical drive not eraseable from status"), 1);
    EXPECT_EQ(machineText(), completed);

    expectRun("ctrl slot=4 pd 2E:1:4 modify enableeraseddrive", "", 0);
    EXPECT_TRUE(eraseOfDrive().is_null());
    expectRun(SHOW_DRIVE, contentOf(DATA + "in-service.txt"), 0);
}

TEST_F(DriveEraseTest, ARunningEraseIsStoppedAndTheStoppedDriveReturnsToService)
{
    expectRun("ctrl slot=4 pd 2E:1:4 modify erase", "", 0);
    EXPECT_EQ(eraseOfDrive()["pattern"], 2) << "the default pattern is zero";
    const std::string erasing = machineText();
    expectRun("ctrl slot=4 pd 2E:1:4 modify enableeraseddrive", unsupportedBecause("Drive erase not yet completed"), 1);
    EXPECT_EQ(machineText(), erasing);

    expectRun("ctrl slot=4 pd 2E:1:4 modify stoperase", "", 0);
    EXPECT_EQ(eraseOfDrive()["state"], "aborted");
    expectRun(SHOW_DRIVE, contentOf(DATA + "aborted.txt"), 0);

    expectRun("ctrl slot=4 pd 2E:1:4 modify stoperase", "", 0);
    EXPECT_TRUE(eraseOfDrive().is_null());
    expectRun(SHOW_DRIVE, contentOf(DATA + "in-service.txt"), 0);
}

TEST_F(DriveEraseTest, ALogicalDriveIsErasedHiddenAndStoppedBackIntoService)
{
    const std::string config = stovane("ctrl slot=4 show config").output;
    expectRun("ctrl slot=4 ld 2 modify erase erasepattern=random_random_zero", E2E::FORCED_REFUSAL, 1);
    expectRun("ctrl slot=4 ld 2 modify erase erasepattern=crypto forced", contentOf(DATA + "logical-crypto-pattern.txt"), 1);
    expectRun("ctrl slot=4 ld 2 modify erase erasepattern=random_random_zero forced", "", 0);
    const json logicalDrive = json::parse(machineText())["controllers"][SLOT_4]["arrays"][1]["logicalDrives"][0];
    EXPECT_EQ(logicalDrive["status"], "erasing");
    EXPECT_EQ(logicalDrive["erase"]["pattern"], 4);
    EXPECT_EQ(logicalDrive["record"]["biosDisableFlag"], 2) << "hidden from the host while it is erased";
    expectRun("ctrl slot=4 show config", contentOf(DATA + "config-logical-erasing.txt"), 0);

    expectRun("ctrl slot=4 ld 2 modify stoperase", "", 0);
    expectRun("ctrl slot=4 show config", contentOf(DATA + "config-logical-aborted.txt"), 0);
    expectRun("ctrl slot=4 ld 2 modify stoperase", "", 0);
    expectRun("ctrl slot=4 show config", config, 0);
    EXPECT_FALSE(json::parse(machineText())["controllers"][SLOT_4]["arrays"][1]["logicalDrives"][0].contains("erase"));
}

TEST_F(DriveEraseTest, RefusedErasesLeaveTheDriveAndTheMachineFileByteForByte)
{
    const std::string original = machineText();
    const std::string before = stovane(SHOW_DRIVE).output;
    struct Refusal {
        const char* command;
        std::string output;
        int status;
    };
    const Refusal refusals[] = {
        {"ctrl slot=4 pd 2E:1:4 modify erase erasepattern=bogus", contentOf(DATA + "bad-pattern.txt"), 1},
        // The sanitize methods are not offered on a drive that does not report them.
        {"ctrl slot=4 pd 2E:1:4 modify erase erasepattern=crypto", contentOf(DATA + "crypto-pattern.txt"), 1},
        {"ctrl slot=4 pd 2E:1:4 modify erase erasepattern=low_level_format", contentOf(DATA + "low-level-format.txt"), 1},
        {"ctrl slot=4 pd 2E:1:4 modify erase deleteaftererase=maybe", contentOf(DATA + "delete-after-erase.txt"), 1},
        {"ctrl slot=4 pd 2E:1:4 modify stoperase", contentOf(DATA + "not-erasing.txt"), 1},
        {"ctrl slot=4 pd 2E:1:4 modify enableeraseddrive", contentOf(DATA + "not-erasing.txt"), 1},
        // A drive of an array needs the forced flag, and the controller erases unassigned drives only.
        {"ctrl slot=4 pd 1I:1:1 modify erase", E2E::FORCED_REFUSAL, 1},
        {"ctrl slot=4 pd 1I:1:1 modify erase forced", NOT_COMPLETED, 1},
        // Slot 2 does not report drive erase; stoperase ignores a further parameter.
        {"ctrl slot=2 pd 1:5 modify erase", unsupportedBecause("Drive erase not supported"), 1},
        {"ctrl slot=2 pd 1:5 modify stoperase raid=5", contentOf(DATA + "not-erasing.txt"), 1},
        {"ctrl slot=2 pd 1:5 modify enableeraseddrive", contentOf(DATA + "not-erasing.txt"), 1},
    };
    for (const Refusal& refusal : refusals) {
        const RunResult result = stovane(refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, refusal.status) << refusal.command;
        EXPECT_EQ(machineText(), original) << refusal.command;
    }
    EXPECT_EQ(stovane(SHOW_DRIVE).output, before);
}

} // namespace
