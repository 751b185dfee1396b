#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <algorithm>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "ChangingMachine.h"
#include "ChildProcess.h"
#include "Eventually.h"
#include "HeldFileLock.h"

// The settings that steer a controller itself, run by the built program on a copy of the demo
// machine: flushing and disabling the cache, and the configuration lock of the storage system
// that every configuration command on it takes and releases.
namespace {

using E2E::RunResult;
using Json = nlohmann::json;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
constexpr const char STORAGE_SYSTEM_LOCKED[] = "\nError: \"Zoq Malvorth in 2S6520B123\" is locked by another instance of ZAM.\n\n";
constexpr const char LOCK_REQUEST_FAILED[] = "\nError: \"Zoq Malvorth in 2S6520B123\" could not be locked: its lock request\n"
                                             "       failed.\n\n";
constexpr const char CHANGE[] = "ctrl csn=2S6520B123 modify rebuildpriority=high";
// The same change of every controller, which takes every storage system's lock before it begins.
constexpr const char CHANGE_OF_EVERY_CONTROLLER[] = "ctrl all modify rebuildpriority=high";

// The signals by which a user ends a run.
constexpr int ENDING_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
// A generous bound on how long a run takes to end after such a signal: far more than it needs,
// and shorter than what holds the runs below (a 60 s hang, the 5 s wait for another process's
// lock).
constexpr std::chrono::seconds ENDING_BOUND{4};

// The record of the hangs of a faulted command, beside the machine file.
constexpr const char HANGS[] = "hangs.txt";

// How a run that a signal ended ended.
struct Ending {
    int status;
    std::string output;
    std::chrono::steady_clock::duration took;
};

class ControllerControlTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ControllerControlTest() : ChangingMachine(DEMO_MACHINE, "stovane-controller-control") {}

    Json controller(unsigned index) const { return Json::parse(machineText())["controllers"].at(index); }

    std::string cacheStatus(const char* target) const
    {
        const std::string detail = stovane(std::string(target) + " show detail").output;
        const std::size_t line = detail.find("   Cache Status: ");
        return line == std::string::npos ? "<none>" : detail.substr(line, detail.find('\n', line) - line);
    }

    void lockByAnotherHost() const { setStorageSystem("configurationLock", "another host"); }

    void setStorageSystem(const char* field, const Json& value) const
    {
        Json machine = Json::parse(machineText());
        machine["controllers"][2][field] = value;
        writeMachine(machine);
    }

    void writeMachine(const Json& machine) const { std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2); }

    bool storageSystemLocked() const { return controller(2).contains("configurationLock"); }

    // The machine with a 60 s hang of the controller command at the controller (the storage
    // system's by default), each hang written to HANGS as it begins.
    Json withHangOf(const char* command, unsigned controller = 2) const
    {
        Json machine = Json::parse(machineText());
        machine["faults"] = Json::array({{{"kind", "timeout"},
                                          {"controller", controller},
                                          {"controllerCommand", command},
                                          {"seconds", 60},
                                          {"clock", "real"},
                                          {"record", HANGS}}});
        return machine;
    }

    // Ends the change by the signal once the hang has begun.
    Ending endInHang(int signalNumber, const std::string& change = CHANGE) const
    {
        std::filesystem::remove(beside(HANGS));
        return endBySignal(change, signalNumber, [&] { return !E2E::contentOf(beside(HANGS)).empty(); });
    }

    // Runs the commands, sends the signal once `reached` tells that the run holds where it is
    // to be ended, and reports how it ended.
    Ending endBySignal(const std::string& commands, int signalNumber, const std::function<bool()>& reached) const
    {
        E2E::StovaneProcess process(launch(commands));
        EXPECT_TRUE(E2E::eventually(reached)) << "signal " << signalNumber;
        const auto signalled = std::chrono::steady_clock::now();
        process.signal(signalNumber);
        const int status = process.exitStatus();
        return Ending{status, process.readAll(), std::chrono::steady_clock::now() - signalled};
    }
};

TEST_F(ControllerControlTest, FlushDisableTurnsTheCacheOffUntilFlushEnable)
{
    const RunResult disabled = stovane("ctrl slot=4 setcache action=flushdisable");
    EXPECT_EQ(disabled.output, "");
    EXPECT_EQ(disabled.status, 0);
    EXPECT_EQ(cacheStatus("ctrl slot=4"), "   Cache Status: Temporarily Disabled");
    EXPECT_EQ(controller(1)["cache"]["disabled"], (Json{{"code", 2}, {"permanently", false}}));

    const RunResult enabled = stovane("ctrl slot=4 setcache action=flushenable");
    EXPECT_EQ(enabled.output, "");
    EXPECT_EQ(enabled.status, 0);
    EXPECT_EQ(cacheStatus("ctrl slot=4"), "   Cache Status: OK");
    EXPECT_FALSE(controller(1)["cache"].contains("disabled"));
}

// Every controller with a cache board flushes and disables; the storage system's controller,
// which reports none, refuses, and the run ends with its error.
TEST_F(ControllerControlTest, FlushDisableOnEveryControllerStopsAtTheOneWithoutACacheBoard)
{
    const RunResult result = stovane("ctrl all setcache action=flushdisable");
    EXPECT_EQ(result.output, E2E::UNSUPPORTED);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(cacheStatus("ctrl slot=2"), "   Cache Status: Temporarily Disabled");
    EXPECT_EQ(cacheStatus("ctrl slot=4"), "   Cache Status: Temporarily Disabled");
    EXPECT_FALSE(controller(2)["cache"].contains("disabled"));
}

// The lock is taken before the command and released after it, whatever the command's outcome:
// a refused command leaves the machine file as it was.
TEST_F(ControllerControlTest, AConfigurationCommandReleasesTheStorageSystemLockItTook)
{
    const std::string before = machineText();
    const RunResult result = stovane("ctrl csn=2S6520B123 array A add drives=1E:1:2");
    EXPECT_EQ(result.output, E2E::unsupportedBecause("Transformation size zero"));
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(machineText(), before);
}

TEST_F(ControllerControlTest, AStorageSystemAnotherHostHoldsIsLeftAlone)
{
    lockByAnotherHost();
    const std::string before = machineText();
    for (const char* command : {"ctrl csn=2S6520B123 ld 1 modify logicaldrivelabel=Backups",
                                "ctrl csn=2S6520B123 array A add drives=1E:1:2"}) {
        const RunResult result = stovane(command);
        EXPECT_EQ(result.output, STORAGE_SYSTEM_LOCKED) << command;
        EXPECT_EQ(result.status, 1) << command;
        EXPECT_EQ(machineText(), before) << command;
    }
    EXPECT_EQ(stovane("ctrl csn=2S6520B123 show").status, 0) << "reading needs no lock";
}

// A lock request whose answer is cut short, garbled or refused is a lock not taken, told apart
// from a lock another instance holds; the storage system does not keep the lock it may have
// granted, and the machine file stays as it was.
TEST_F(ControllerControlTest, ALockRequestWithoutAProperAnswerIsAFailedLock)
{
    const Json faults[] = {{{"kind", "short"}, {"controller", 2}, {"controllerCommand", "0xD4"}, {"length", 2}},
                           {{"kind", "garbled"}, {"controller", 2}, {"controllerCommand", "0xD4"}},
                           {{"kind", "status"}, {"controller", 2}, {"controllerCommand", "0xD4"}, {"commandStatus", 4}}};
    const std::string original = machineText();
    for (const Json& fault : faults) {
        Json machine = Json::parse(original);
        machine["faults"] = Json::array({fault});
        writeMachine(machine);
        const std::string before = machineText();
        const RunResult result = stovane(CHANGE);
        EXPECT_EQ(result.output, LOCK_REQUEST_FAILED) << fault;
        EXPECT_EQ(result.status, 1) << fault;
        EXPECT_EQ(machineText(), before) << fault;
    }
}

// A run ended by SIGKILL can leave the storage system holding the lock for this host. The next
// configuration command from this host is granted the lock it already holds, carries out its
// change and gives the lock back; reading takes no lock and leaves it.
TEST_F(ControllerControlTest, ALockLeftByAKilledRunIsTakenOverAndGivenBackByTheNextChange)
{
    setStorageSystem("configurationLock", "this host");
    EXPECT_EQ(stovane("ctrl csn=2S6520B123 show").status, 0);
    EXPECT_TRUE(storageSystemLocked());
    const RunResult result = stovane(CHANGE);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(controller(2)["tuning"]["rebuildPriority"], "high");
    EXPECT_FALSE(storageSystemLocked());
}

// A termination signal that ends a change gives the storage system's lock back before the
// process ends, wherever it lands: before the lock, while the change runs, or after it.
TEST_F(ControllerControlTest, ATerminatedChangeLeavesTheStorageSystemUnlocked)
{
    const std::string original = machineText();
    constexpr int RUNS = 40;
    // Signals spread over about the time one change takes on this machine.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_EQ(stovane(CHANGE).status, 0);
    const auto span = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    for (int run = 0; run < RUNS; ++run) {
        std::ofstream(machine(), std::ios::trunc) << original;
        E2E::StovaneProcess process(launch(CHANGE));
        std::this_thread::sleep_for(span * run / RUNS);
        process.signal(SIGTERM);
        process.exitStatus();
        EXPECT_FALSE(storageSystemLocked()) << "signal after " << (span * run / RUNS).count() << " us";
    }
}

// The demo machine with a second storage system of the same kind beside the first, behind the
// same Fibre Channel port: a change of every controller takes the first one's lock, then waits
// for the second one's lock file while another process holds it.
Json withSecondStorageSystem(Json machine)
{
    Json second = machine["controllers"][2];
    second["serialNumber"] = "2S6520B124";
    machine["controllers"].push_back(second);
    Json& remotePorts = machine["fibreLibraries"][0]["adapters"][0]["ports"][0]["remotePorts"];
    Json port = remotePorts[0];
    port["name"] = "storwell-b";
    port["nodeWwn"] = "0x208000C0FF1A2B4C";
    port["portWwn"] = "0x207000C0FF1A2B4C";
    port["fcId"] = "0x010400";
    port["controller"] = 3;
    remotePorts.push_back(port);
    return machine;
}

// An ending signal while the change holds the first storage system's lock and waits for
// another (the transport is free) gives the lock back on the device, which is told so, before
// the run ends with the signal's number; nothing is printed and the machine file stays whole,
// as it was.
TEST_F(ControllerControlTest, AnEndingSignalDuringAChangeGivesTheStorageSystemsLockBack)
{
    // The second storage system's lock file, named by its unique id in hexadecimal.
    const std::string secondLock = machine() + ".host/var/lock/stovane-storage-system-53533A32533635323042313234.lock";
    constexpr const char RECORD[] = "commands.txt";
    const std::string record = beside(RECORD);
    // The lock request to the first storage system, and its release.
    const std::string lockCommand = "2 controllerCommand 0xD4";
    Json prepared = withSecondStorageSystem(Json::parse(machineText()));
    prepared["commandRecord"] = RECORD;
    writeMachine(prepared);
    const std::string original = machineText();
    for (const int signalNumber : ENDING_SIGNALS) {
        std::ofstream(machine(), std::ios::trunc) << original;
        std::filesystem::remove(record);
        const E2E::HeldFileLock otherProcess(secondLock);
        const Ending ending = endBySignal(CHANGE_OF_EVERY_CONTROLLER, signalNumber, [&] {
            return E2E::contains(E2E::contentOf(record), lockCommand);
        });
        EXPECT_EQ(ending.status, signalNumber);
        EXPECT_EQ(ending.output, "") << signalNumber;
        EXPECT_LT(ending.took, ENDING_BOUND) << signalNumber;
        const std::vector<std::string> sent = E2E::linesOf(record);
        EXPECT_EQ(std::count(sent.begin(), sent.end(), lockCommand), 2) << "the lock given back, " << signalNumber;
        EXPECT_FALSE(storageSystemLocked()) << signalNumber;
        EXPECT_TRUE(machineText() == original) << "the machine file changed, signal " << signalNumber;
    }
}

// A hang while the first storage system's lock is held: of a command sent under the lock, or of
// the lock request to a second storage system that a change of every controller asks next.
struct HangUnderTheLock {
    const char* name;
    // The demo machine as the hang needs it.
    Json (*machine)(Json demo);
    unsigned controller;
    const char* command;
    const char* change;
};

void PrintTo(const HangUnderTheLock& hang, std::ostream* out) { *out << hang.name; }

Json asItIs(Json demo) { return demo; }

const HangUnderTheLock HANGS_UNDER_THE_LOCK[] = {
    {"ACommandUnderTheLock", asItIs, 2, "0x63", CHANGE},
    {"TheSecondStorageSystemsLockRequest", withSecondStorageSystem, 3, "0xD4", CHANGE_OF_EVERY_CONTROLLER},
};

class HungUnderTheLock : public ControllerControlTest, public ::testing::WithParamInterface<HangUnderTheLock> {};

// While the hung request holds the transport (a command under the lock) or the taking of locks
// (the second lock request), the first storage system's lock cannot be given back: an ending
// signal still ends the run in time, without the hung command's failure. The release waits for
// the hang no longer than its share of that time, so the devices' write-back still keeps in the
// machine file that the storage system holds the lock for this host, and nothing else of the
// change. The next change takes the lock over, carries itself out and gives the lock back.
TEST_P(HungUnderTheLock, AnEndingSignalLeavesTheLockToTheNextChange)
{
    const HangUnderTheLock& hang = GetParam();
    writeMachine(hang.machine(Json::parse(machineText())));
    const Json faulted = withHangOf(hang.command, hang.controller);
    for (const int signalNumber : ENDING_SIGNALS) {
        writeMachine(faulted);
        const Ending ending = endInHang(signalNumber, hang.change);
        EXPECT_EQ(ending.status, signalNumber);
        EXPECT_EQ(ending.output, "") << signalNumber;
        EXPECT_LT(ending.took, ENDING_BOUND) << signalNumber;
        EXPECT_EQ(controller(2).value("configurationLock", ""), "this host") << signalNumber;
        EXPECT_NE(controller(2)["tuning"]["rebuildPriority"], "high") << signalNumber;

        Json next = Json::parse(machineText());
        next.erase("faults");
        writeMachine(next);
        const RunResult result = stovane(CHANGE);
        EXPECT_EQ(result.output, "") << signalNumber;
        EXPECT_EQ(result.status, 0) << signalNumber;
        EXPECT_EQ(controller(2)["tuning"]["rebuildPriority"], "high") << signalNumber;
        EXPECT_FALSE(storageSystemLocked()) << signalNumber;
    }
}

INSTANTIATE_TEST_SUITE_P(ControllerControl, HungUnderTheLock, ::testing::ValuesIn(HANGS_UNDER_THE_LOCK),
                         [](const auto& info) { return std::string(info.param.name); });

// A signal while the lock request itself hangs ends the run in time too; the storage system,
// which never carried the request out, is not locked and the machine file stays as it was.
TEST_F(ControllerControlTest, AnEndingSignalWhileTheLockRequestHangsEndsInTime)
{
    writeMachine(withHangOf("0xD4"));
    const std::string before = machineText();
    const Ending ending = endInHang(SIGTERM);
    EXPECT_EQ(ending.status, SIGTERM);
    EXPECT_EQ(ending.output, "");
    EXPECT_LT(ending.took, ENDING_BOUND);
    EXPECT_TRUE(machineText() == before) << "the machine file changed";
}

} // namespace
