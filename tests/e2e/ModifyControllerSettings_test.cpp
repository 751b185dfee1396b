#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The chassis name and preferred path mode of a storage system and the split read cache of a
// controller, set by the built program on a copy of the demo machine: what it prints, what the
// next process shows, and what the machine file keeps; a refused setting changes nothing. A
// storage system's settings meet the faults of its controller's commands as a local
// controller's do.
namespace {

using E2E::RunResult;
using E2E::contentOf;
using nlohmann::json;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
const std::string SETTINGS_DATA = std::string(STOVANE_TEST_DATA) + "/controller-settings/";
constexpr unsigned STORAGE_SYSTEM = 2;


class ModifyControllerSettingsTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ModifyControllerSettingsTest() : ChangingMachine(DEMO_MACHINE, "stovane-controller-settings") {}

    json storageSystem() const { return json::parse(machineText())["controllers"][STORAGE_SYSTEM]; }

    RunResult withOfflineEnvironment(const std::string& commands) const
    {
        E2E::Launch started = launch(commands);
        started.environment.push_back("ZAMCLI=TRUE");
        return run(started);
    }

    std::string readCacheVariable() const { return json::parse(machineText())["systemVariables"]["TQHRRAC"]; }

    void expectUnchangedBy(const std::string& command, const std::string& output, bool offline = false) const
    {
        const std::string before = machineText();
        const RunResult refused = offline ? withOfflineEnvironment(command) : stovane(command);
        EXPECT_EQ(refused.output, output) << command;
        EXPECT_EQ(refused.status, 1) << command;
        EXPECT_EQ(machineText(), before) << command;
    }
};

TEST_F(ModifyControllerSettingsTest, TheChassisNameAndThePreferredPathModeShowInTheNextProcess)
{
    for (const char* command : {"ctrl csn=2S6520B123 modify chassisname=Rack1", "ctrl csn=2S6520B123 modify preferredpathmode=manual"}) {
        const RunResult changed = stovane(command);
        EXPECT_EQ(changed.output, "") << command;
        EXPECT_EQ(changed.status, 0) << command;
    }
    const RunResult shown = stovane("ctrl chassisname=Rack1 show detail");
    EXPECT_EQ(shown.output, contentOf(SETTINGS_DATA + "renamed-explicit.txt"));
    EXPECT_EQ(shown.status, 0);
    const json renamed = storageSystem();
    EXPECT_EQ(renamed["boxName"], "Rack1");
    EXPECT_EQ(renamed["redundancy"]["explicitSubmode"], true);

    // Back to the implicit mode, and an empty name: the storage system shows its chassis
    // serial number again, and the file holds neither setting.
    EXPECT_EQ(stovane("ctrl chassisname=Rack1 modify preferredpathmode=automatic").status, 0);
    EXPECT_EQ(stovane("ctrl chassisname=Rack1 modify chassisname=").status, 0);
    json cleared = renamed;
    cleared.erase("boxName");
    cleared["redundancy"].erase("explicitSubmode");
    EXPECT_EQ(storageSystem(), cleared);
    const RunResult again = stovane("ctrl csn=2S6520B123 show detail");
    EXPECT_NE(again.output.find("\nZoq Malvorth in 2S6520B123\n"), std::string::npos);
    EXPECT_NE(again.output.find("   Chassis Name: 2S6520B123\n   "), std::string::npos);
    EXPECT_NE(again.output.find("   Preferred Path Mode: Implicit\n"), std::string::npos);
}

TEST_F(ModifyControllerSettingsTest, ARefusedNameOrModeChangesNothing)
{
    expectUnchangedBy("ctrl csn=2S6520B123 modify preferredpathmode=sideways", contentOf(SETTINGS_DATA + "unknown-path-mode.txt"));
    expectUnchangedBy("ctrl csn=2S6520B123 modify chassisname=?", "\nError: '?' is not a valid chassisname character.\n\n");
}

TEST_F(ModifyControllerSettingsTest, TheSplitReadCacheIsStoredInItsVariable)
{
    const std::pair<const char*, const char*> sizes[] = {{"64", "01"}, {"disable", "00"}, {"128", "02"}};
    for (const auto& [size, stored] : sizes) {
        const RunResult changed = withOfflineEnvironment(std::string("ctrl slot=4 modify readcache=") + size);
        EXPECT_EQ(changed.output, "") << size;
        EXPECT_EQ(changed.status, 0) << size;
        EXPECT_EQ(readCacheVariable(), stored) << size;
    }
}

TEST_F(ModifyControllerSettingsTest, ARefusedReadCacheSizeChangesNothing)
{
    expectUnchangedBy("ctrl slot=4 modify readcache=256", contentOf(SETTINGS_DATA + "readcache-256.txt"), true);
    // The controller in slot 2 has no split cache.
    expectUnchangedBy("ctrl slot=2 modify readcache=64", E2E::unsupportedBecause("Not applicable"), true);
    expectUnchangedBy("ctrl slot=4 modify readcache=64", "\n"
                                                         "Error: This command is only valid in the offline environment\n"
                                                         "\n");
}

// One storage-system write under a fault of one of its commands: what the run prints, its exit
// status, and the setting the machine file then holds (empty: the file stays byte for byte as it
// was). The storage system's lock is given back in every case.
struct WriteFaultCase {
    const char* name;
    const char* fault;
    unsigned controller;
    const char* command;
    const std::string* output;
    int status;
    // The path of the setting within the controller and the value it then has.
    const char* changed;
    json value;
};

void PrintTo(const WriteFaultCase& c, std::ostream* out) { *out << c.name; }

const std::string NOTHING;
const std::string* const INCOMPLETE = &TestSupport::INCOMPLETE;

class StorageSystemWriteFaults : public ::testing::TestWithParam<WriteFaultCase>, protected E2E::ChangingMachine {
protected:
    StorageSystemWriteFaults() : ChangingMachine(DEMO_MACHINE, "stovane-storage-system-write-faults") {}

    void addFault(const char* fault) const
    {
        json machine = json::parse(machineText());
        machine["faults"] = json::array({json::parse(fault)});
        std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2) << "\n";
    }
};

TEST_P(StorageSystemWriteFaults, AreReportedAndChangeOnlyWhatTheDeviceDid)
{
    const WriteFaultCase& c = GetParam();
    addFault(c.fault);
    const std::string before = machineText();
    const RunResult result = stovane(c.command);
    EXPECT_EQ(result.output, *c.output);
    EXPECT_EQ(result.status, c.status);
    if (std::string(c.changed).empty()) {
        EXPECT_EQ(machineText(), before);
        return;
    }
    const json controller = json::parse(machineText())["controllers"].at(c.controller);
    EXPECT_EQ(controller.value(json::json_pointer(c.changed), json()), c.value);
    EXPECT_FALSE(controller.contains("configurationLock"));
}

// A refused write, or a parameter block read short or garbled, ends with the failure message and
// changes nothing. A write whose answer alone is cut or garbled was carried out by the
// controller, which took the whole block: the run succeeds and the file holds the setting, as
// for a local controller (the last two rows).
const WriteFaultCase WRITE_FAULTS[] = {
    {"ParametersWriteRefused", R"({"kind":"status","controller":2,"controllerCommand":"0x63","commandStatus":4})", STORAGE_SYSTEM,
     "ctrl csn=2S6520B123 modify rebuildpriority=high", INCOMPLETE, 1, "", {}},
    {"ParametersReadGarbled", R"({"kind":"garbled","controller":2,"controllerCommand":"0x64"})", STORAGE_SYSTEM,
     "ctrl csn=2S6520B123 modify rebuildpriority=high", INCOMPLETE, 1, "", {}},
    {"ParametersReadShort", R"({"kind":"short","controller":2,"controllerCommand":"0x64","length":8})", STORAGE_SYSTEM,
     "ctrl csn=2S6520B123 modify rebuildpriority=high", INCOMPLETE, 1, "", {}},
    {"ParametersWriteAnswerShort", R"({"kind":"short","controller":2,"controllerCommand":"0x63","length":4})", STORAGE_SYSTEM,
     "ctrl csn=2S6520B123 modify rebuildpriority=high", &NOTHING, 0, "/tuning/rebuildPriority", "high"},
    {"ParametersWriteAnswerGarbled", R"({"kind":"garbled","controller":2,"controllerCommand":"0x63"})", STORAGE_SYSTEM,
     "ctrl csn=2S6520B123 modify rebuildpriority=high", &NOTHING, 0, "/tuning/rebuildPriority", "high"},
    {"PathModeWriteRefused", R"({"kind":"status","controller":2,"controllerCommand":"0x81","commandStatus":4})", STORAGE_SYSTEM,
     "ctrl csn=2S6520B123 modify preferredpathmode=manual", INCOMPLETE, 1, "", {}},
    {"PathModeWriteAnswerShort", R"({"kind":"short","controller":2,"controllerCommand":"0x81","length":4})", STORAGE_SYSTEM,
     "ctrl csn=2S6520B123 modify preferredpathmode=manual", &NOTHING, 0, "/redundancy/explicitSubmode", true},
    {"PathModeWriteAnswerGarbled", R"({"kind":"garbled","controller":2,"controllerCommand":"0x81"})", STORAGE_SYSTEM,
     "ctrl csn=2S6520B123 modify preferredpathmode=manual", &NOTHING, 0, "/redundancy/explicitSubmode", true},
    {"LocalParametersWriteRefused", R"({"kind":"status","controller":1,"controllerCommand":"0x63","commandStatus":4})", 1,
     "ctrl slot=4 modify rebuildpriority=high", INCOMPLETE, 1, "", {}},
    {"LocalParametersWriteAnswerShort", R"({"kind":"short","controller":1,"controllerCommand":"0x63","length":4})", 1,
     "ctrl slot=4 modify rebuildpriority=high", &NOTHING, 0, "/tuning/rebuildPriority", "high"},
};

INSTANTIATE_TEST_SUITE_P(Table, StorageSystemWriteFaults, ::testing::ValuesIn(WRITE_FAULTS),
                         [](const ::testing::TestParamInfo<WriteFaultCase>& info) { return std::string(info.param.name); });

} // namespace
