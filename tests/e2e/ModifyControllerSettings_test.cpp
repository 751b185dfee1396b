#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The chassis name and preferred path mode of a storage system and the split read cache of a
// controller, set by the built program on a copy of the demo machine: what it prints, what the
// next process shows, and what the machine file keeps; a refused setting changes nothing.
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

} // namespace
