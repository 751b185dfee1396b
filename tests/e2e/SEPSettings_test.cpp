#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The configuration mode and zoning of the demo machine's external enclosure processor set by
// modify, each kept by the emulated processor in the machine file and shown by the next
// process; a refused setting leaves the file as it was. The demo's D2600 processor is of no
// model that has the settings, so each copy gives it one that has.
namespace {

using E2E::RunResult;
using E2E::contentOf;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/sep-settings/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
constexpr unsigned SAS_CONTROLLER = 1;
constexpr unsigned EXTERNAL_ENCLOSURE = 1;

class SEPSettingsTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    SEPSettingsTest() : ChangingMachine(DEMO_MACHINE, "stovane-sep-settings") {}

    // Gives the processor the model and firmware of a processor that has the setting.
    void makeProcessor(const std::string& model, const std::string& firmware) const
    {
        nlohmann::json machine = nlohmann::json::parse(machineText());
        nlohmann::json& enclosure = machine["controllers"][SAS_CONTROLLER]["enclosures"][EXTERNAL_ENCLOSURE];
        enclosure["model"] = model;
        enclosure["processor"]["firmware"] = firmware;
        std::ofstream(this->machine(), std::ios::trunc) << machine.dump(2) << "\n";
    }
    nlohmann::json processor() const
    {
        return nlohmann::json::parse(machineText())["controllers"][SAS_CONTROLLER]["enclosures"][EXTERNAL_ENCLOSURE]["processor"];
    }
    // What the prompt answers to one command: the text between its prompt and the next.
    std::string shownAtThePrompt(const std::string& command) const
    {
        const RunResult result = run(E2E::Launch{{"-nocmdlinehistory"}, launch("").environment}, command + "\nexit\n");
        const std::string::size_type start = result.output.find("=> ");
        const std::string::size_type end = result.output.find("=> ", start + 3);
        return start == std::string::npos || end == std::string::npos ? result.output : result.output.substr(start + 3, end - start - 3);
    }
    void expectQuiet(const std::string& command) const
    {
        const RunResult result = stovane(command);
        EXPECT_EQ(result.output, "") << command;
        EXPECT_EQ(result.status, 0) << command;
    }
    void expectRefusalsChangeNothing(std::initializer_list<std::pair<const char*, std::string>> refusals) const
    {
        const std::string before = machineText();
        for (const auto& [command, output] : refusals) {
            const RunResult result = stovane(command);
            EXPECT_EQ(result.output, output) << command;
            EXPECT_EQ(result.status, 1) << command;
            EXPECT_TRUE(machineText() == before) << command;
        }
    }
};

TEST_F(SEPSettingsTest, TheConfigurationModeIsSavedAndShownByTheNextProcess)
{
    makeProcessor("VANTIS JBOD 12G", "2.00");
    expectQuiet("ctrl slot=4 sep all modify configurationmode=5");
    EXPECT_EQ(processor()["configurationMode"], nlohmann::json::parse(R"({"saved": 5, "current": 0})"));
    EXPECT_EQ(shownAtThePrompt("ctrl slot=4 sep all show detail"), contentOf(DATA + "mode-5.txt"));

    expectRefusalsChangeNothing({
        {"ctrl slot=4 sep all modify configurationmode=8", contentOf(DATA + "mode-8.txt")},
        {"ctrl slot=4 modify configurationmode=3", "\nError: The specified target must be a SEP.\n\n"},
    });
}

TEST_F(SEPSettingsTest, ZoningIsSwitchedOnAndOffAndShownByTheNextProcess)
{
    makeProcessor("VANTIS SAS ENC A", "3.10");
    expectQuiet("ctrl slot=4 zoningsep all modify sepzoning=on");
    EXPECT_EQ(processor()["zoning"], true);
    EXPECT_EQ(processor()["configurationMode"]["saved"], 2);
    EXPECT_EQ(shownAtThePrompt("ctrl slot=4 zoningsep all show detail"), contentOf(DATA + "zoning-on.txt"));

    expectQuiet("ctrl slot=4 zoningsep all modify sepzoning=off");
    EXPECT_FALSE(processor().contains("zoning"));
    // Without a read of its zoning in this process the processor counts as off.
    EXPECT_EQ(stovane("ctrl slot=4 zoningsep all modify sepzoning=?").output, contentOf(DATA + "zoning-choices.txt"));

    expectRefusalsChangeNothing({
        {"ctrl slot=4 zoningsep all modify sepzoning=yes", contentOf(DATA + "zoning-yes.txt")},
        {"ctrl slot=4 modify sepzoning=on", "\nError: The specified target must be a SEP.\n\n"},
    });
}

} // namespace
