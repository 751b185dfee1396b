#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "support/RefusalTexts.h"

// What a change of the configuration does to the controller's settings, run by the built
// program on a copy of the demo machine: the controller's settings go back to their defaults
// when it loses its whole configuration, by whatever route, and when it gains its first
// logical drive; deleting one of several logical drives or arrays keeps every setting; and
// switching one logical drive's array accelerator keeps the cache ratio.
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

// The demo's logical drives of slot 4 without the file systems that keep them from deletion.
void freeSlot4(json& demo)
{
    for (json& array : demo["controllers"][1]["arrays"])
        for (json& logicalDrive : array["logicalDrives"])
            logicalDrive.erase("partitions");
}

// A reply of the controller's command cut to 8 bytes, or garbled.
json cutShort(std::size_t controller, const char* command)
{
    return {{"kind", "short"}, {"controller", controller}, {"controllerCommand", command}, {"length", 8}};
}

json garbled(std::size_t controller, const char* command)
{
    return {{"kind", "garbled"}, {"controller", controller}, {"controllerCommand", command}};
}

struct Controller {
    const char* name;
    const char* target;
    std::size_t index;                               // in the machine file
    std::vector<std::vector<std::string>> routes;    // each deletes its whole configuration, step by step
    const char* creation;                            // of a logical drive on drives left unassigned
    bool driveWriteCache;                            // the controller offers the drives' write cache
};

void PrintTo(const Controller& c, std::ostream* out) { *out << c.name; }

const Controller CONTROLLERS[] = {
    {"StorageSystem", "csn=2S6520B123", 2, {{"ld 1 delete forced"}, {"array A delete forced"}, {"delete forced"}},
     "create type=ld drives=1E:1:1,1E:1:2 raid=1", true},
    {"LegacyController", "slot=2", 0,
     {{"ld 3 delete forced", "ld 2 delete forced", "ld 1 delete forced"}, {"array B delete forced", "array A delete forced"},
      {"delete forced"}},
     "create type=ld drives=1:0,1:1 raid=1", false},
    {"SasController", "slot=4", 1,
     {{"ld 2 delete forced", "ld 1 delete forced"}, {"array B delete forced", "array A delete forced"}, {"delete forced"}},
     "create type=ld drives=1I:1:1,1I:1:2 raid=1", true},
};

class EachController : public SettingsAcrossConfigurationChanges, public ::testing::WithParamInterface<Controller> {
protected:
    void SetUp() override
    {
        json demo = json::parse(machineText());
        freeSlot4(demo);
        start = demo.dump(2);
        std::ofstream(machine(), std::ios::trunc) << start;
    }

    // The machine as the test began, with the controller's settings set away from their
    // defaults.
    void restart()
    {
        const Controller& c = GetParam();
        std::ofstream(machine(), std::ios::trunc) << start;
        changePriorities(c.target);
        if (c.driveWriteCache)
            expectQuiet("ctrl " + std::string(c.target) + " modify drivewritecache=enable forced");
    }

    void expectDefaults()
    {
        const Controller& c = GetParam();
        const json tuning = controller(c.index)["tuning"];
        EXPECT_EQ(tuning["rebuildPriority"], "medium");
        EXPECT_EQ(tuning["expandPriority"], "medium");
        EXPECT_EQ(tuning["postPromptTimeout"], 15);
        EXPECT_EQ(tuning["driveWriteCache"], false);
        const RunResult shown = stovane("ctrl " + std::string(c.target) + " show detail");
        EXPECT_EQ(shown.status, 0);
        EXPECT_EQ(E2E::contains(shown.output, "   Drive Write Cache: Disabled\n"), c.driveWriteCache) << shown.output;
        EXPECT_FALSE(E2E::contains(shown.output, "Drive Write Cache: Enabled")) << shown.output;
    }

    // The controller emptied, and its settings then set away from their defaults in the file,
    // as no command sets them on a controller without configuration; with the faults given.
    json emptiedAwayFromTheDefaults(const json& faults)
    {
        const Controller& c = GetParam();
        restart();
        expectQuiet("ctrl " + std::string(c.target) + " delete forced");
        json emptied = json::parse(machineText());
        emptied["controllers"][c.index]["tuning"].update({{"rebuildPriority", "high"}, {"postPromptTimeout", 30}});
        emptied["faults"] = faults;
        std::ofstream(machine(), std::ios::trunc) << emptied.dump(2);
        return emptied["controllers"][c.index]["tuning"];
    }

    std::string start;
};

// Every step but the last keeps every setting; the last brings the defaults back, and every
// route ends with the controller in one state.
TEST_P(EachController, EmptyingTheControllerByAnyRouteRestoresTheDefaultsAtItsLastStep)
{
    const Controller& c = GetParam();
    std::vector<json> emptied;
    for (const std::vector<std::string>& route : c.routes) {
        restart();
        const json tuning = controller(c.index)["tuning"];
        for (std::size_t step = 0; step < route.size(); ++step) {
            expectQuiet("ctrl " + std::string(c.target) + " " + route[step]);
            if (step + 1 < route.size()) {
                EXPECT_EQ(controller(c.index)["tuning"], tuning) << route[step];
            }
        }
        EXPECT_TRUE(arraysOf(c.index).empty()) << route.back();
        expectDefaults();
        emptied.push_back(controller(c.index));
    }
    for (const json& state : emptied)
        EXPECT_EQ(state, emptied.front());
}

// The first logical drive brings the defaults back, whatever the file held before.
TEST_P(EachController, TheFirstLogicalDriveRestoresTheDefaults)
{
    const Controller& c = GetParam();
    emptiedAwayFromTheDefaults(json::array());
    expectQuiet("ctrl " + std::string(c.target) + " " + c.creation);
    EXPECT_EQ(arraysOf(c.index).size(), 1u);
    expectDefaults();
}

// A restore that cannot go ahead after the first logical drive is made says so, and under the
// message the read its defaults rest on that gave nothing; the drive stays, and so do the
// settings the restore would have changed.
TEST_P(EachController, AFirstLogicalDriveWhoseDefaultsCannotBeRestoredSaysSo)
{
    const Controller& c = GetParam();
    const std::string partialCreation = "\nError: The command created logicaldrive 1, but could not restore the\n"
                                        "       controller's default settings. Use the \"show\" command on devices to show\n"
                                        "       additional details about the configuration.\n";
    const struct {
        json fault;
        std::string unread; // the line under the message: the read that gave nothing
    } cases[] = {
        {{{"kind", "status"}, {"controller", c.index}, {"controllerCommand", "0x63"}, {"commandStatus", 4}}, ""},
        {cutShort(c.index, "0x70"), "   Could not read the surface analysis settings (controller command 0x70: the reply was cut short)\n"},
    };
    for (const auto& refusal : cases) {
        const json tuning = emptiedAwayFromTheDefaults(json::array({refusal.fault}));
        const RunResult result = stovane("ctrl " + std::string(c.target) + " " + c.creation);
        EXPECT_EQ(result.output, partialCreation + refusal.unread + "\n") << refusal.fault;
        EXPECT_EQ(result.status, 1) << refusal.fault;
        EXPECT_EQ(arraysOf(c.index).size(), 1u) << refusal.fault;
        EXPECT_EQ(controller(c.index)["tuning"], tuning) << refusal.fault;
    }
}

INSTANTIATE_TEST_SUITE_P(Controllers, EachController, ::testing::ValuesIn(CONTROLLERS),
                         [](const ::testing::TestParamInfo<Controller>& info) { return std::string(info.param.name); });

// A read of the controller that gave nothing, and whether the defaults rest on it: the
// controller's identification, cache status, parameters, surface analysis and, on the older
// family's controller, its monitor and performance delay give the settings the restore writes
// back; the list of its enclosures gives none of them.
struct UnreadReadCase {
    const char* name;
    const char* target;
    std::size_t index;
    json fault;
    const char* unreadLine; // the refusal's line; none when the restore goes ahead
};

void PrintTo(const UnreadReadCase& c, std::ostream* out) { *out << c.name; }

const UnreadReadCase UNREAD_READ_CASES[] = {
    {"SasControllerParametersCutShort", "slot=4", 1, cutShort(1, "0x64"),
     "Could not read the controller parameters (controller command 0x64: the reply was cut short)"},
    {"SasCacheStatusGarbled", "slot=4", 1, garbled(1, "0xC1"),
     "Could not read the cache status (controller command 0xC1: the reply was not valid)"},
    {"SasSurfaceStatusCutShort", "slot=4", 1, cutShort(1, "0x70"),
     "Could not read the surface analysis settings (controller command 0x70: the reply was cut short)"},
    {"LegacyControllerParametersCutShort", "slot=2", 0, cutShort(0, "0x64"),
     "Could not read the controller parameters (controller command 0x64: the reply was cut short)"},
    {"LegacyMonitoringDelayGarbled", "slot=2", 0, garbled(0, "0x72"),
     "Could not read the monitor and performance delay (controller command 0x72: the reply was not valid)"},
    {"StorageSystemControllerParametersCutShort", "csn=2S6520B123", 2, cutShort(2, "0x64"),
     "Could not read the controller parameters (controller command 0x64: the reply was cut short)"},
    {"SasEnclosuresCutShort", "slot=4", 1, cutShort(1, "0x65"), nullptr},
    {"LegacyEnclosuresCutShort", "slot=2", 0, cutShort(0, "0x65"), nullptr},
    {"StorageSystemEnclosuresCutShort", "csn=2S6520B123", 2, cutShort(2, "0x65"), nullptr},
};

class RestoreOverAnUnreadRead : public SettingsAcrossConfigurationChanges,
                                public ::testing::WithParamInterface<UnreadReadCase> {};

// Before, any read that gave nothing refused the restore, and so the clear, with no word of
// which read it was.
TEST_P(RestoreOverAnUnreadRead, RefusesOnlyWhereTheDefaultsRestOnItAndNamesIt)
{
    const UnreadReadCase& c = GetParam();
    json machine = json::parse(machineText());
    freeSlot4(machine);
    machine["controllers"][c.index]["tuning"].update({{"rebuildPriority", "high"}, {"postPromptTimeout", 30}});
    machine["faults"] = json::array({c.fault});
    std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2);
    const std::string before = machineText();
    const RunResult result = stovane("ctrl " + std::string(c.target) + " delete forced");
    if (c.unreadLine != nullptr) {
        EXPECT_EQ(result.output, TestSupport::incompleteOverUnreadRead(c.unreadLine));
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(machineText(), before);
        return;
    }
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(arraysOf(c.index).empty());
    EXPECT_EQ(controller(c.index)["tuning"]["rebuildPriority"], "medium");
    EXPECT_EQ(controller(c.index)["tuning"]["postPromptTimeout"], 15);
}

INSTANTIATE_TEST_SUITE_P(Cases, RestoreOverAnUnreadRead, ::testing::ValuesIn(UNREAD_READ_CASES),
                         [](const ::testing::TestParamInfo<UnreadReadCase>& info) { return std::string(info.param.name); });

struct AcceleratorCase {
    const char* name;
    const char* target;
    std::size_t index;
    bool battery;   // the storage system is given a good battery
    int readPercent; // the split after the change
};

void PrintTo(const AcceleratorCase& c, std::ostream* out) { *out << c.name; }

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
