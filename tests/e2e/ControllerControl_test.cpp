#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "ChangingMachine.h"

// The settings that steer a controller itself, run by the built program on a copy of the demo
// machine: flushing and disabling the cache, and the configuration lock of the storage system
// that every configuration command on it takes and releases.
namespace {

using E2E::RunResult;
using Json = nlohmann::json;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
constexpr const char STORAGE_SYSTEM_LOCKED[] = "\nError: \"Zoq Malvorth in 2S6520B123\" is locked by another instance of ZAM.\n\n";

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

    void lockByAnotherHost() const
    {
        Json machine = Json::parse(machineText());
        machine["controllers"][2]["configurationLock"] = "another host";
        std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2);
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

} // namespace
