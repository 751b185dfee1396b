#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "HeldFileLock.h"

// The files the program makes in the host's own folders (its locks, its semaphores) lie in the
// machine's host folder beside the machine file: a user needs no variable, the processes on one
// machine file share them and those on another machine file never meet them.
namespace {

namespace fs = std::filesystem;
using E2E::ChangingMachine;
using E2E::contains;

const std::string DEMO = std::string(STOVANE_MACHINES) + "/demo.json";
// The lock file of the demo's storage system, its unique id in hexadecimal.
constexpr char STORAGE_SYSTEM_LOCK[] = "var/lock/stovane-storage-system-53533A32533635323042313233.lock";

fs::path hostFolderOf(const ChangingMachine& copy) { return copy.machine() + ".host"; }

struct Change {
    const char* command;
    // The command of the next process, a text its output holds after the change and one it
    // held before.
    const char* check;
    const char* seen;
    const char* gone;
};

void PrintTo(const Change& c, std::ostream* out) { *out << c.command; }

class HostFilesOfTheMachineTest : public ::testing::TestWithParam<Change> {};

// Each change to the demo's storage system, or to every controller, is made and seen by the
// next process; the storage system's lock was taken beside the machine file.
TEST_P(HostFilesOfTheMachineTest, AChangeToTheStorageSystemIsMadeWithoutAnyVariable)
{
    const Change& change = GetParam();
    const ChangingMachine copy(DEMO, "stovane-host-files");
    const E2E::RunResult changed = copy.stovane(change.command);
    EXPECT_EQ(changed.status, 0) << changed.output;
    const E2E::RunResult next = copy.stovane(change.check);
    EXPECT_TRUE(contains(next.output, change.seen)) << next.output;
    EXPECT_FALSE(contains(next.output, change.gone)) << next.output;
    EXPECT_TRUE(fs::is_regular_file(hostFolderOf(copy) / STORAGE_SYSTEM_LOCK));
}

const Change CHANGES[] = {
    {"ctrl csn=2S6520B123 ld 1 delete forced", "ctrl csn=2S6520B123 show config",
     "\n   unassigned\n\n      physicaldrive 1E:1:1 (port 1E:box 1:bay 1, SAS, 900.0 GB, OK)\n", "logicaldrive 1"},
    {"ctrl csn=2S6520B123 modify chassisname=NEWNAME", "ctrl chassisname=NEWNAME show",
     "\nZoq Malvorth in NEWNAME\n", "was not detected"},
    {"ctrl all modify rebuildpriority=high", "ctrl all show detail",
     "\n   Rebuild Priority: High\n", "Rebuild Priority: Low"},
};

INSTANTIATE_TEST_SUITE_P(Changes, HostFilesOfTheMachineTest, ::testing::ValuesIn(CHANGES));

// Two copies of the demo are two machines: their storage systems change at the same time, and a
// lock held on one copy does not hold back a writer on the other.
TEST(HostFilesOfTwoMachinesTest, TwoCopiesChangeTheirStorageSystemsAtTheSameTime)
{
    const ChangingMachine first(DEMO, "stovane-host-files-first");
    const ChangingMachine second(DEMO, "stovane-host-files-second");
    {
        E2E::StovaneProcess one(first.launch("ctrl csn=2S6520B123 modify chassisname=FIRST"));
        E2E::StovaneProcess two(second.launch("ctrl csn=2S6520B123 modify chassisname=SECOND"));
        one.closeInput();
        two.closeInput();
        EXPECT_EQ(one.exitStatus(), 0) << one.readAll();
        EXPECT_EQ(two.exitStatus(), 0) << two.readAll();
    }
    EXPECT_TRUE(contains(first.machineText(), "\"FIRST\""));
    EXPECT_TRUE(contains(second.machineText(), "\"SECOND\""));

    const E2E::HeldFileLock held(hostFolderOf(first) / STORAGE_SYSTEM_LOCK);
    const E2E::RunResult other = second.stovane("ctrl csn=2S6520B123 modify chassisname=AGAIN");
    EXPECT_EQ(other.status, 0) << other.output;
    EXPECT_TRUE(contains(second.machineText(), "\"AGAIN\""));
}

// The start-up option that removes the application lock removes the simulated machine's.
TEST(HostFilesOfTwoMachinesTest, RemovingTheApplicationLockRemovesTheMachinesOwn)
{
    const ChangingMachine copy(DEMO, "stovane-host-files-semaphore");
    const fs::path semaphore = hostFolderOf(copy) / "dev/shm/sem.qvzam.appLock";
    fs::create_directories(semaphore.parent_path());
    std::ofstream(semaphore) << std::string(32, '\0');
    const E2E::RunResult removed = copy.stovane("-mopup");
    EXPECT_EQ(removed.status, 0);
    EXPECT_EQ(removed.output, "Removing Locks\n");
    EXPECT_FALSE(fs::exists(semaphore));
}

// The hypervisor edition's default report goes to the simulated machine's temporary folder.
TEST(HostFilesOfTwoMachinesTest, TheHypervisorEditionsDefaultReportLiesBesideTheMachineFile)
{
    const ChangingMachine copy(DEMO, "stovane-host-files-report");
    nlohmann::json machine = nlohmann::json::parse(copy.machineText());
    machine["system"]["hypervisorEdition"] = true;
    std::ofstream(copy.machine(), std::ios::trunc) << machine.dump(2);
    const E2E::RunResult report = copy.stovane("ctrl slot=4 diag");
    EXPECT_EQ(report.status, 0) << report.output;
    EXPECT_GT(fs::file_size(hostFolderOf(copy) / "var/tmp/YORreport.zip"), 0u);
}

} // namespace
