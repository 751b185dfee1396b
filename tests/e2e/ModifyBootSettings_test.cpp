#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The boot controller and the boot volumes set by modify in the offline environment, on a copy
// of the demo machine: what the command prints, what the next process shows and what the
// machine file keeps.
namespace {

using E2E::RunResult;
using E2E::contentOf;
using nlohmann::json;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
const std::string DATA = std::string(STOVANE_TEST_DATA) + "/boot-settings/";

// The boot order records of the two controllers: subsystem identifier, slot, PCI bus and
// function, and the mark of an added record.
const std::string SLOT_4_RECORD = "103C324104180001";
const std::string SLOT_2_RECORD = "0E11407002100001";

class ModifyBootSettingsTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ModifyBootSettingsTest() : ChangingMachine(DEMO_MACHINE, "stovane-boot-settings") {}

    RunResult offline(const std::string& commands) const
    {
        E2E::Launch launch = this->launch(commands);
        launch.environment.emplace_back("ZAMCLI=TRUE");
        return E2E::run(launch);
    }

    void expectQuietSuccess(const std::string& command) const
    {
        const RunResult result = offline(command);
        EXPECT_EQ(result.output, "") << command;
        EXPECT_EQ(result.status, 0) << command;
    }

    std::string bootControllerLine(const char* slot) const
    {
        const std::string output = offline(std::string("ctrl slot=") + slot + " show detail").output;
        const std::size_t at = output.find("   Boot Controller: ");
        return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
    }

    // Gives the machine another boot controller order, or none when the text is empty.
    void setBootOrder(const std::string& order) const
    {
        json machine = json::parse(machineText());
        if (order.empty())
            machine["systemVariables"].erase("TQHORD");
        else
            machine["systemVariables"]["TQHORD"] = order;
        std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2);
    }

    std::string bootOrder() const { return json::parse(machineText())["systemVariables"]["TQHORD"].get<std::string>(); }
};

TEST_F(ModifyBootSettingsTest, TheChosenControllerBecomesFirstInTheBootOrder)
{
    expectQuietSuccess("ctrl slot=4 modify bootcontroller=enable");
    EXPECT_EQ(offline("ctrl slot=4 show detail").output, contentOf(DATA + "boot-controller.txt"));
    EXPECT_EQ(bootControllerLine("2"), "   Boot Controller: False");
    EXPECT_EQ(bootOrder().substr(0, SLOT_4_RECORD.size()), SLOT_4_RECORD);

    // Asking again for the boot controller changes nothing.
    const std::string before = machineText();
    expectQuietSuccess("ctrl slot=4 modify bootcontroller=enable");
    EXPECT_EQ(machineText(), before);

    expectQuietSuccess("ctrl slot=2 modify bootcontroller=enable");
    EXPECT_EQ(bootControllerLine("2"), "   Boot Controller: True");
    EXPECT_EQ(bootControllerLine("4"), "   Boot Controller: False");
    EXPECT_EQ(bootOrder().substr(0, 2 * SLOT_4_RECORD.size()), SLOT_2_RECORD + SLOT_4_RECORD);
}

TEST_F(ModifyBootSettingsTest, BootVolumesAreKeptByTheControllerAndClearedWithNone)
{
    expectQuietSuccess("ctrl slot=4 ld 1 modify bootvolume=secondary");
    expectQuietSuccess("ctrl slot=4 ld 2 modify bootvolume=primary");
    EXPECT_EQ(offline("ctrl slot=4 show detail").output, contentOf(DATA + "boot-volumes.txt"));
    const json volumes = json::parse(machineText())["controllers"][1]["bootVolumes"];
    EXPECT_EQ(volumes, json::parse(R"({"primary": 1, "secondary": 0})"));

    expectQuietSuccess("ctrl slot=4 ld 2 modify bootvolume=none");
    const std::string shown = offline("ctrl slot=4 show detail").output;
    EXPECT_NE(shown.find("   Primary Boot Volume: None\n   Secondary Boot Volume: None\n"), std::string::npos);
    EXPECT_FALSE(json::parse(machineText())["controllers"][1].contains("bootVolumes"));
}

// A remote volume becomes the boot volume by its unique identifier; the controller keeps it
// in its parameters, so the next process shows it, and none clears it again.
TEST(ModifyRemoteBootVolumeTest, ARemoteVolumeIsKeptAsBootVolumeAndClearedWithNone)
{
    const E2E::ChangingMachine machine(std::string(STOVANE_TEST_DATA) + "/remote/remote-volumes.json",
                                       "stovane-remote-boot");
    const auto offline = [&](const std::string& command) {
        E2E::Launch launch = machine.launch(command);
        launch.environment.emplace_back("ZAMCLI=TRUE");
        return E2E::run(launch);
    };
    const RunResult set = offline("ctrl slot=3 ld 2 modify bootvolume=primary");
    EXPECT_EQ(set.output, "");
    EXPECT_EQ(set.status, 0);
    EXPECT_NE(offline("ctrl slot=3 show detail").output.find("   Primary Boot Volume: logicaldrive 2\n"), std::string::npos);
    EXPECT_EQ(json::parse(machine.machineText())["controllers"][0]["bootVolumes"],
              json::parse(R"({"remotePrimary": {"controller": 0, "logicalDrive": 1}})"));

    EXPECT_EQ(offline("ctrl slot=3 ld 2 modify bootvolume=none").status, 0);
    EXPECT_NE(offline("ctrl slot=3 show detail").output.find("   Primary Boot Volume: None\n"), std::string::npos);
    EXPECT_FALSE(json::parse(machine.machineText())["controllers"][0].contains("bootVolumes"));
}

// Without the order the controller does not offer the setting; with a full order it has no
// place for the controller's record. Neither changes the machine file.
TEST_F(ModifyBootSettingsTest, AControllerThatCannotJoinTheOrderChangesNothing)
{
    std::string full;
    for (unsigned slot = 10; slot < 42; ++slot) {
        char record[17];
        std::snprintf(record, sizeof record, "%08X%02X000001", 0x1000 + slot, slot);
        full += record;
    }
    struct Case {
        const char* name;
        std::string order;
        std::string output;
    };
    const Case cases[] = {
        {"no order", "", "\n"
                         "Error: Vantis Mundal in Slot 4 cannot be set as the boot controller.\n"
                         "\n"},
        {"full order", full,
         "\n"
         "Error: This command did not complete properly. Please check your configuration \n"
         "       for possible hardware or configuration problems. Use the \"show\" command \n"
         "       on devices to show additional details about the configuration.\n"
         "\n"},
    };
    for (const Case& item : cases) {
        setBootOrder(item.order);
        const std::string before = machineText();
        const RunResult result = offline("ctrl slot=4 modify bootcontroller=enable");
        EXPECT_EQ(result.output, item.output) << item.name;
        EXPECT_EQ(result.status, 1) << item.name;
        EXPECT_EQ(machineText(), before) << item.name;
    }
}

} // namespace
