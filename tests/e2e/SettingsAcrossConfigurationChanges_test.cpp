#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// What a change of the configuration does to the controller's settings, run by the built
// program on a copy of the demo machine: a deletion or creation keeps every setting it was not
// asked to change, a clear of the configuration brings the defaults back, and switching one
// logical drive's array accelerator keeps the cache ratio.
namespace {

using E2E::RunResult;
using nlohmann::json;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

class SettingsAcrossConfigurationChanges : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    SettingsAcrossConfigurationChanges() : ChangingMachine(DEMO_MACHINE, "stovane-settings") {}

    json controller(std::size_t index) const { return json::parse(machineText())["controllers"][index]; }
    // The controller's arrays; a controller without any has no list in the file.
    json arraysOf(std::size_t index) const { return controller(index).value("arrays", json::array()); }

    void expectQuiet(const std::string& command)
    {
        const RunResult result = stovane(command);
        EXPECT_EQ(result.output, "") << command;
        EXPECT_EQ(result.status, 0) << command;
    }

    void changePriorities(const std::string& target)
    {
        expectQuiet("ctrl " + target + " modify rebuildpriority=high");
        expectQuiet("ctrl " + target + " modify expandpriority=low");
    }
};

struct Controller {
    const char* name;
    const char* target;
    std::size_t index; // in the machine file
    std::vector<std::string> deletions; // of its whole configuration, one by one
    const char* creation;               // of a logical drive on its drives left unassigned
};

const Controller CONTROLLERS[] = {
    {"StorageSystem", "csn=2S6520B123", 2, {"ld 1 delete forced"}, "create type=ld drives=1E:1:1,1E:1:2 raid=1"},
    {"LegacyController", "slot=2", 0, {"array B delete forced", "array A delete forced"}, "create type=ld drives=1:0,1:1 raid=1"},
};

class EachController : public SettingsAcrossConfigurationChanges, public ::testing::WithParamInterface<Controller> {};

TEST_P(EachController, DeletingTheLastConfigurationAndCreatingTheFirstKeepThePriorities)
{
    const Controller& c = GetParam();
    changePriorities(c.target);
    const json tuning = controller(c.index)["tuning"];
    for (const std::string& deletion : c.deletions)
        expectQuiet("ctrl " + std::string(c.target) + " " + deletion);
    EXPECT_TRUE(arraysOf(c.index).empty());
    EXPECT_EQ(controller(c.index)["tuning"], tuning);
    expectQuiet("ctrl " + std::string(c.target) + " " + c.creation);
    EXPECT_EQ(controller(c.index)["tuning"], tuning);
    const RunResult shown = stovane("ctrl " + std::string(c.target) + " modify rebuildpriority=?;ctrl " + c.target +
                                    " modify expandpriority=?");
    EXPECT_EQ(shown.output,
              "\nAvailable options are:\n   high (current value)\n   medium (default value)\n   low\n\n"
              "\nAvailable options are:\n   high\n   medium (default value)\n   low (current value)\n\n");
    EXPECT_EQ(shown.status, 0);
}

TEST_P(EachController, ClearingTheConfigurationBringsTheDefaultsBack)
{
    const Controller& c = GetParam();
    changePriorities(c.target);
    expectQuiet("ctrl " + std::string(c.target) + " delete forced");
    EXPECT_TRUE(arraysOf(c.index).empty());
    const json cleared = controller(c.index);
    EXPECT_EQ(cleared["tuning"]["rebuildPriority"], "medium");
    EXPECT_EQ(cleared["tuning"]["expandPriority"], "medium");
    EXPECT_EQ(cleared["tuning"]["postPromptTimeout"], 15);
}

INSTANTIATE_TEST_SUITE_P(Controllers, EachController, ::testing::ValuesIn(CONTROLLERS),
                         [](const ::testing::TestParamInfo<Controller>& info) { return std::string(info.param.name); });

struct AcceleratorCase {
    const char* name;
    const char* target;
    std::size_t index;
    bool battery;   // the storage system is given a good battery
    int readPercent; // the split after the change
};

// Without a good battery the whole cache serves reads, as the controller's write cache may
// not be used then: the demo's storage system has none.
const AcceleratorCase ACCELERATOR_CASES[] = {
    {"SasController", "slot=4", 1, false, 10},
    {"LegacyController", "slot=2", 0, false, 25},
    {"StorageSystemWithABattery", "csn=2S6520B123", 2, true, 50},
    {"StorageSystemWithoutABattery", "csn=2S6520B123", 2, false, 100},
};

class AcceleratorChange : public SettingsAcrossConfigurationChanges, public ::testing::WithParamInterface<AcceleratorCase> {};

TEST_P(AcceleratorChange, KeepsTheCacheRatioOfAControllerWithAGoodBattery)
{
    const AcceleratorCase& c = GetParam();
    if (c.battery) {
        json machine = json::parse(machineText());
        machine["controllers"][c.index]["battery"] = {{"count", 2}, {"status", "ok"}};
        std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2);
    }
    expectQuiet("ctrl " + std::string(c.target) + " ld 1 modify arrayaccelerator=disable");
    const json changed = controller(c.index);
    EXPECT_EQ(changed["arrays"][0]["logicalDrives"][0]["arrayAccelerator"], false);
    EXPECT_EQ(changed["cache"]["readPercent"], c.readPercent);
    EXPECT_EQ(changed["cache"]["writePercent"], 100 - c.readPercent);
}

INSTANTIATE_TEST_SUITE_P(Cases, AcceleratorChange, ::testing::ValuesIn(ACCELERATOR_CASES),
                         [](const ::testing::TestParamInfo<AcceleratorCase>& info) { return std::string(info.param.name); });

} // namespace
