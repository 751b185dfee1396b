#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <chrono>
#include <csignal>
#include <fstream>
#include <string>
#include <thread>

#include "ChangingMachine.h"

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
        std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2);
    }

    bool storageSystemLocked() const { return controller(2).contains("configurationLock"); }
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
        std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2);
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

} // namespace
