#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The delete command run by the built program on a copy of the demo machine: what it prints,
// what a fresh process then shows, and what it leaves in the machine file.
namespace {

using E2E::Launch;
using E2E::RunResult;
using E2E::contentOf;
using E2E::run;
using nlohmann::json;

const std::string DELETE_DATA = std::string(STOVANE_TEST_DATA) + "/delete/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

using E2E::FORCED_REFUSAL;
using TestSupport::overUnreadRead;

const std::string INDIVIDUAL_TARGET_ONLY =
    "\n"
    "Error: The specified target must be an individual controller, array or logical \n"
    "       drive.\n"
    "\n";

const std::string UNABLE_TO_DELETE_FIRST =
    "\n"
    "Error: Unable to delete logicaldrive 1. Please verify that the logical drive is\n"
    "       the last logical drive on the array and no other operations are being\n"
    "       performed on it.\n"
    "\n";

const std::string UNABLE_TO_DELETE_SECOND =
    "\n"
    "Error: Unable to delete logicaldrive 2. Please verify that the logical drive is\n"
    "       the last logical drive on the array and no other operations are being\n"
    "       performed on it.\n"
    "\n";
const std::string ARRAY_A_REFUSED = "\nError: Could not delete array A\n\n";
const std::string CLEAR_REFUSED =
    "\n"
    "Error: Could not clear configuration. Please check your configuration for\n"
    "       possible hardware or configuration problems. Use the \"show\" command on\n"
    "       devices to show additional details about the configuration.\n"
    "\n";

// A copy of the demo machine that the runs of one test change in turn, with the program's
// lock files beside it.
class DeleteConfigurationTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    DeleteConfigurationTest() : ChangingMachine(DEMO_MACHINE, "stovane-delete") {}
};

struct Step {
    const char* command;
    const char* config;   // what "ctrl all show config" of the next process prints
    const char* machine;  // the machine file after the step
};

// Each deletion changes the machine file; the next process shows the change.
TEST_F(DeleteConfigurationTest, ALogicalDriveAnArrayAControllerAndAStorageSystemAreDeletedInTurn)
{
    const Step steps[] = {
        {"ctrl slot=2 ld 2 delete forced", "after-logicaldrive.txt", "after-logicaldrive.json"},
        {"ctrl slot=4 array B delete forced", "after-array.txt", "after-array.json"},
        {"ctrl slot=2 delete forced", "after-clear.txt", "after-clear.json"},
        {"ctrl csn=2S6520B123 delete forced", "after-storage-system-clear.txt", "after-storage-system-clear.json"},
    };
    for (const Step& step : steps) {
        const std::string before = machineText();
        const RunResult deletion = stovane(step.command);
        EXPECT_EQ(deletion.output, "") << step.command;
        EXPECT_EQ(deletion.status, 0) << step.command;
        EXPECT_NE(machineText(), before) << step.command;
        EXPECT_EQ(json::parse(machineText()), json::parse(contentOf(DELETE_DATA + step.machine))) << step.command;
        const RunResult shown = stovane("ctrl all show config");
        EXPECT_EQ(shown.output, contentOf(DELETE_DATA + step.config)) << step.command;
        EXPECT_EQ(shown.status, 0) << step.command;
    }
}

struct Refusal {
    const char* command;
    std::string output;
};

// A refused command changes nothing: the machine file stays byte for byte.
TEST_F(DeleteConfigurationTest, RefusedDeletionsLeaveTheMachineFileAsItWas)
{
    const std::string original = machineText();
    const Refusal refusals[] = {
        {"ctrl slot=4 ld 2 delete", FORCED_REFUSAL},
        {"ctrl slot=4 array B delete", FORCED_REFUSAL},
        {"ctrl slot=2 delete", FORCED_REFUSAL},
        {"ctrl slot=2 ld 1 delete forced", UNABLE_TO_DELETE_FIRST},
        // Logical drive 1 of slot 4 holds mounted file systems, so neither it, its array nor
        // the controller's configuration may be deleted.
        {"ctrl slot=4 ld 1 delete forced", UNABLE_TO_DELETE_FIRST},
        {"ctrl slot=4 array A delete forced", ARRAY_A_REFUSED},
        {"ctrl slot=4 delete forced", CLEAR_REFUSED},
        {"ctrl slot=4 ld all delete forced", INDIVIDUAL_TARGET_ONLY},
        {"ctrl all delete forced", INDIVIDUAL_TARGET_ONLY},
        {"ctrl slot=4 ld 9 delete forced",
         "\n"
         "Error: The specified device does not have a logicaldrive identified by \"9\"\n"
         "\n"},
        {"ctrl slot=4 array B delete forced raid=5",
         "\nCommand Line Entered: \n   controller slot=4 array B delete forced raid=5\n"
             "\nError: \"raid\"  See help for usage.\n\n"},
    };
    for (const Refusal& refusal : refusals) {
        const RunResult result = stovane(refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, 1) << refusal.command;
        EXPECT_EQ(machineText(), original) << refusal.command;
    }
}

// The hypervisor edition's printer ends the message of an error with a blank.
std::string onTheHypervisor(const std::string& refusal)
{
    return refusal.substr(0, refusal.size() - 2) + " \n\n";
}

const std::string SAMPLE_MACHINES = std::string(STOVANE_SAMPLE_MACHINES) + "/";
const std::string DISK_FAILED = "Could not read the device identification (SCSI command 0x12: the command failed)";
const std::string IDENTIFICATION_GARBLED =
    "Could not read the logical drive identification (controller command 0x10: the reply was not valid)";

// Slot 6 of the older family with its hidden logical drive registered, as the driver leaves it
// after the first command to the controller, which writes that back.
void registerHiddenDrive(json& machine)
{
    machine["controllers"][1]["arrays"][0]["logicalDrives"][0].erase("visible");
}

struct UnknownDiskCase {
    std::string machine;
    json fault;
    const char* command;
    std::string output;
    void (*change)(json& machine) = nullptr;
};

json garbledIdentification(int controller)
{
    return {{"kind", "garbled"}, {"controller", controller}, {"controllerCommand", "0x10"}};
}

// A logical drive whose disk is not known may be in use: its delete, its array's and its
// controller's clear are refused, name the read that left the disk unknown and change nothing.
// Before, a drive whose disk the host adapter failed to identify, and a mounted drive whose
// identification (by which the host finds its disk on SCSI generic, on the hypervisor and
// behind a storage system) came back garbled, were taken for unused and deleted.
TEST_F(DeleteConfigurationTest, ALogicalDriveWhoseDiskIsNotKnownIsNotTakenForUnused)
{
    const std::string olderFamily = SAMPLE_MACHINES + "older-family.json";
    const std::string hypervisor = SAMPLE_MACHINES + "hypervisor.json";
    const UnknownDiskCase cases[] = {
        {DEMO_MACHINE, {{"kind", "host"}, {"controller", 2}, {"scsiCommand", "0x12"}, {"hostStatus", 7}},
         "ctrl csn=2S6520B123 ld 1 delete forced", overUnreadRead(UNABLE_TO_DELETE_FIRST, DISK_FAILED)},
        {olderFamily, garbledIdentification(1), "ctrl slot=6 ld 2 delete forced",
         overUnreadRead(UNABLE_TO_DELETE_SECOND, IDENTIFICATION_GARBLED), registerHiddenDrive},
        {olderFamily, garbledIdentification(1), "ctrl slot=6 array A delete forced",
         overUnreadRead(ARRAY_A_REFUSED, IDENTIFICATION_GARBLED), registerHiddenDrive},
        {olderFamily, garbledIdentification(1), "ctrl slot=6 delete forced", overUnreadRead(CLEAR_REFUSED, IDENTIFICATION_GARBLED),
         registerHiddenDrive},
        {hypervisor, garbledIdentification(0), "ctrl slot=2 ld 1 delete forced",
         overUnreadRead(onTheHypervisor(UNABLE_TO_DELETE_FIRST), IDENTIFICATION_GARBLED)},
        {hypervisor, garbledIdentification(0), "ctrl slot=2 array A delete forced",
         overUnreadRead(onTheHypervisor(ARRAY_A_REFUSED), IDENTIFICATION_GARBLED)},
        {hypervisor, garbledIdentification(0), "ctrl slot=2 delete forced",
         overUnreadRead(onTheHypervisor(CLEAR_REFUSED), IDENTIFICATION_GARBLED)},
        {SAMPLE_MACHINES + "storage-systems.json", garbledIdentification(0), "ctrl csn=2S6520SMPL ld 2 delete forced",
         overUnreadRead(UNABLE_TO_DELETE_SECOND, IDENTIFICATION_GARBLED)},
    };
    for (const UnknownDiskCase& c : cases) {
        const std::string what = c.command + std::string(" ") + c.fault.dump();
        json faulty = json::parse(contentOf(c.machine));
        faulty["faults"] = json::array({c.fault});
        if (c.change != nullptr)
            c.change(faulty);
        std::ofstream(machine(), std::ios::trunc) << faulty.dump(2);
        const std::string before = machineText();
        const RunResult result = stovane(c.command);
        EXPECT_EQ(result.output, c.output) << what;
        EXPECT_EQ(result.status, 1) << what;
        EXPECT_EQ(machineText(), before) << what;
    }
}

// The block driver names the disk of a drive by the drive's place: with its identification
// garbled, the mounted drive stays refused for its use and the unmounted one is deleted.
TEST_F(DeleteConfigurationTest, ADiskTheBlockDriverNamesIsKnownWithoutTheIdentification)
{
    json faulty = json::parse(machineText());
    faulty["faults"] = json::array({garbledIdentification(1)});
    std::ofstream(machine(), std::ios::trunc) << faulty.dump(2);
    const std::string before = machineText();
    const RunResult mounted = stovane("ctrl slot=4 ld 1 delete forced");
    EXPECT_EQ(mounted.output, UNABLE_TO_DELETE_FIRST);
    EXPECT_EQ(mounted.status, 1);
    EXPECT_EQ(machineText(), before);
    const RunResult unmounted = stovane("ctrl slot=4 ld 2 delete forced");
    EXPECT_EQ(unmounted.output, "");
    EXPECT_EQ(unmounted.status, 0);
    EXPECT_NE(machineText(), before);
}

// The commands after a deletion in the same run see the device tree without it.
TEST_F(DeleteConfigurationTest, TheSameRunSeesTheChange)
{
    const RunResult result = stovane("ctrl slot=2 ld 2 delete forced;ctrl slot=2 show config;ctrl slot=2 ld 2 show");
    EXPECT_EQ(result.output, contentOf(DELETE_DATA + "same-run.txt"));
    EXPECT_EQ(result.status, 1);
}

// At the interactive prompt a refused deletion does not stop the next command, and the
// deletion shows in the commands after it.
TEST_F(DeleteConfigurationTest, TheInteractiveShellDeletesWithForced)
{
    Launch interactive = launch("");
    interactive.arguments = {"-nocmdlinehistory"};
    const RunResult result =
        run(interactive, "ctrl slot=2 ld 2 delete\nctrl slot=2 ld 2 delete forced\nctrl slot=2 ld 2 show\nexit\n");
    EXPECT_TRUE(E2E::contains(result.output, FORCED_REFUSAL)) << result.output;
    EXPECT_TRUE(E2E::contains(result.output,
                              "\n"
                              "Error: The specified device does not have a logicaldrive identified by \"2\"\n"
                              "\n"))
        << result.output;
    EXPECT_EQ(json::parse(machineText()), json::parse(contentOf(DELETE_DATA + "after-logicaldrive.json")));
}

// Two runs deleting different logical drives of one machine at the same time: both changes
// are kept.
TEST_F(DeleteConfigurationTest, TwoRunsAtOnceKeepBothChanges)
{
    E2E::StovaneProcess first(launch("ctrl slot=4 ld 2 delete forced"));
    E2E::StovaneProcess second(launch("ctrl slot=2 ld 2 delete forced"));
    first.closeInput();
    second.closeInput();
    EXPECT_EQ(first.readAll(), "");
    EXPECT_EQ(second.readAll(), "");
    EXPECT_EQ(first.exitStatus(), 0);
    EXPECT_EQ(second.exitStatus(), 0);
    const RunResult shown = stovane("ctrl all show config");
    // Logical drive 2 of slot 4 was the last of array B, which goes with it.
    EXPECT_EQ(shown.output, contentOf(DELETE_DATA + "after-array.txt"));
}

// A controller of the demo machine whose settings a failed deletion restored to their defaults
// before it failed; NONE: it changed no setting.
constexpr int NONE = -1;

struct FailedDeletion {
    const char* command;
    json fault;
    int restored;
    const char* unreadLine = nullptr; // the read the refusal names
};

json faultOn(int controller, const char* command, const char* kind)
{
    json fault = {{"kind", kind}, {"controller", controller}, {"controllerCommand", command}};
    if (std::string(kind) == "status")
        fault["commandStatus"] = 4;
    if (std::string(kind) == "timeout")
        fault.update({{"seconds", 2}, {"clock", "machine"}});
    return fault;
}

// A deletion whose configuration write or settings step the controller refuses or does not
// answer, or one on a controller whose information discovery could not all read, is reported
// and keeps the whole configuration. The deletion of a controller's last logical drive or array
// and a clear bring the settings back to their defaults before they delete anything: what that
// changed before the failure stays, nothing else; every other failure leaves the machine file
// byte for byte.
TEST_F(DeleteConfigurationTest, AFailedDeletionKeepsTheConfiguration)
{
    const FailedDeletion deletions[] = {
        {"ctrl csn=2S6520B123 ld 1 delete forced", faultOn(2, "0x51", "status"), 2},
        {"ctrl csn=2S6520B123 ld 1 delete forced", faultOn(2, "0x51", "timeout"), 2},
        {"ctrl csn=2S6520B123 array A delete forced", faultOn(2, "0x51", "status"), 2},
        {"ctrl csn=2S6520B123 delete forced", faultOn(2, "0x51", "timeout"), 2},
        {"ctrl csn=2S6520B123 delete forced", faultOn(2, "0x63", "status"), NONE},
        {"ctrl csn=2S6520B123 delete forced", faultOn(2, "0x82", "garbled"), NONE,
         "Could not read the redundancy settings (controller command 0x82: the reply was not valid)"},
        {"ctrl slot=2 delete forced", faultOn(0, "0x51", "status"), 0},
        {"ctrl slot=2 delete forced", faultOn(0, "0x60", "status"), 0},
        {"ctrl slot=2 delete forced", faultOn(0, "0xC1", "garbled"), NONE,
         "Could not read the cache status (controller command 0xC1: the reply was not valid)"},
        {"ctrl slot=2 ld 2 delete forced", faultOn(0, "0x51", "status"), NONE},
    };
    const std::string demo = contentOf(DEMO_MACHINE);
    for (const FailedDeletion& deletion : deletions) {
        const std::string what = std::string(deletion.command) + " " + deletion.fault.dump();
        std::ofstream(machine(), std::ios::trunc) << demo;
        ASSERT_EQ(stovane("ctrl slot=2 modify rebuildpriority=high;ctrl csn=2S6520B123 modify rebuildpriority=high").status, 0);
        json faulty = json::parse(machineText());
        faulty["faults"] = json::array({deletion.fault});
        std::ofstream(machine(), std::ios::trunc) << faulty.dump(2);
        const std::string before = machineText();
        const RunResult result = stovane(deletion.command);
        EXPECT_EQ(result.output, deletion.unreadLine != nullptr ? TestSupport::incompleteOverUnreadRead(deletion.unreadLine)
                                                                : TestSupport::INCOMPLETE)
            << what;
        EXPECT_EQ(result.status, 1) << what;
        if (deletion.restored == NONE) {
            EXPECT_EQ(machineText(), before) << what;
            continue;
        }
        faulty["controllers"][deletion.restored]["tuning"].update(
            {{"rebuildPriority", "medium"}, {"expandPriority", "medium"}, {"postPromptTimeout", 15}});
        EXPECT_EQ(json::parse(machineText()), faulty) << what;
    }
}

} // namespace
