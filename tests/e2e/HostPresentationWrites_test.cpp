#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// Selective presentation of the demo machine's storage system changed by modify, each change
// made by the emulated storage system and kept in the machine file, so that the next process
// shows it; a setting that is refused leaves the file as it was.
namespace {

using E2E::RunResult;
using E2E::contentOf;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/presentation/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
const std::string BOX = "ctrl csn=2S6520B123 ";
constexpr unsigned STORAGE_SYSTEM = 2;

class HostPresentationWritesTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    HostPresentationWritesTest() : ChangingMachine(DEMO_MACHINE, "stovane-host-presentation") {}

    nlohmann::json storageSystem() const { return nlohmann::json::parse(machineText())["controllers"][STORAGE_SYSTEM]; }

    // Runs a change that answers nothing, then shows the presentation in a new process.
    void change(const std::string& command, const std::string& shown)
    {
        const RunResult result = stovane(BOX + command);
        EXPECT_EQ(result.output, "") << command;
        EXPECT_EQ(result.status, 0) << command;
        EXPECT_EQ(stovane(BOX + "show ssp").output, contentOf(DATA + shown)) << command;
    }
};

TEST_F(HostPresentationWritesTest, PresentationIsSwitchedOnEditedAndSwitchedOff)
{
    change("modify ssp=on forced", "ssp-on.txt");
    EXPECT_EQ(storageSystem()["selectivePresentation"],
              nlohmann::json::parse(R"({"initiators": [{"portWwn": "0x10000000C9A1B2C3", "logicalDrives": []}]})"));
    EXPECT_NE(stovane(BOX + "show detail").output.find("   SSP State: Enabled\n"), std::string::npos);

    change("ld 1 modify unmask=10000000C9A1B2C3", "ld1-unmasked.txt");
    EXPECT_EQ(storageSystem()["selectivePresentation"]["initiators"][0]["logicalDrives"], nlohmann::json::parse("[0]"));

    change("modify adapterid=10000000C9A1B2C3 connectionname=web1", "named.txt");
    EXPECT_EQ(storageSystem()["selectivePresentation"]["initiators"][0]["connectionName"], "web1");
    // The storage system's model keeps no host modes: refused, and nothing changes.
    const std::string named = machineText();
    const RunResult hostMode = stovane(BOX + "modify adapterid=10000000C9A1B2C3 hostmode=Linux");
    EXPECT_EQ(hostMode.output, "\n"
                               "Error: This controller does not have host mode modification capability.\n"
                               "\n");
    EXPECT_EQ(hostMode.status, 1);
    EXPECT_EQ(machineText(), named);

    change("ld 1 modify mask=all forced", "ld1-masked.txt");
    EXPECT_EQ(storageSystem()["selectivePresentation"]["initiators"][0]["logicalDrives"], nlohmann::json::array());

    change("modify ssp=off", "ssp-off.txt");
    EXPECT_FALSE(storageSystem().contains("selectivePresentation"));
    // The storage system keeps the connection name of the port whose access list is gone.
    EXPECT_EQ(storageSystem()["serverNames"],
              nlohmann::json::parse(R"([{"portWwn": "0x10000000C9A1B2C3", "connectionName": "web1"}])"));
    EXPECT_NE(stovane(BOX + "show detail").output.find("   SSP State: Disabled\n"), std::string::npos);
}

TEST_F(HostPresentationWritesTest, RefusedSettingsLeaveTheMachineFileAsItWas)
{
    struct Refusal {
        const char* command;
        std::string output;
    };
    const Refusal refusals[] = {
        {"modify ssp=on", E2E::FORCED_REFUSAL},
        {"ld 1 modify unmask=10000000C9A1B2C3", "\n"
                                                "Error: SSP must be enabled in order to perform this operation.\n"
                                                "\n"},
        {"modify adapterid=10000000C9A1B2C3 hostmode=Linux",
         "\n"
         "Error: SSP must be enabled in order to perform this operation.\n"
         "\n"},
    };
    const std::string original = machineText();
    for (const Refusal& refusal : refusals) {
        const RunResult result = stovane(BOX + refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, 1) << refusal.command;
        EXPECT_EQ(machineText(), original) << refusal.command;
    }
}

} // namespace
