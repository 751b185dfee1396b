#include <gtest/gtest.h>

#include <fstream>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The controller parameters and the drives' write cache set by modify, run by the built
// program on a copy of the demo machine: what it prints, what the next process's show detail
// prints, and what the emulated controller keeps in the machine file. A refused setting
// leaves the file byte for byte.
namespace {

using E2E::RunResult;
using E2E::contentOf;
using E2E::unsupportedBecause;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/controller_parameters/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

const std::string DELAY_EXPECTATION = "\nError: Expecting \"surfacescandelay=0|1..30|?\"\n\n";

class ControllerParametersTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ControllerParametersTest() : ChangingMachine(DEMO_MACHINE, "stovane-controller-parameters") {}

    void resetMachine() const
    {
        std::filesystem::copy_file(DEMO_MACHINE, machine(), std::filesystem::copy_options::overwrite_existing);
    }

    json machineField(const std::string& pointer) const
    {
        const json machine = json::parse(machineText());
        const json::json_pointer at(pointer);
        return machine.contains(at) ? machine.at(at) : json();
    }
};

// Each setting prints nothing, and the next process shows the one line it changed (checked
// against the demo machine's view), from what the machine file now keeps.
TEST_F(ControllerParametersTest, EachSettingIsKeptAndShownByTheNextProcess)
{
    struct Case {
        const char* command;
        const char* shown;     // the command whose output is in the file
        const char* expected;  // file in data/controller_parameters
        const char* field;     // JSON pointer into the machine file
        json value;
    };
    const Case cases[] = {
        {"ctrl slot=2 modify rebuildpriority=high", "ctrl slot=2 show detail", "rebuild-priority-high.txt",
         "/controllers/0/tuning/rebuildPriority", "high"},
        {"ctrl slot=2 modify expandpriority=medium", "ctrl slot=2 show detail", "expand-priority-medium.txt",
         "/controllers/0/tuning/expandPriority", "medium"},
        {"ctrl slot=4 modify postprompttimeout=10", "ctrl slot=4 show detail", "post-prompt-timeout-10.txt",
         "/controllers/1/tuning/postPromptTimeout", 10},
        {"ctrl slot=2 modify cacheratio=80/20", "ctrl slot=2 show detail", "cache-ratio-80-20.txt", "/controllers/0/cache/readPercent",
         80},
        {"ctrl slot=2 modify surfacescandelay=12", "ctrl slot=2 show detail", "surface-scan-delay-12.txt",
         "/controllers/0/surfaceScan/delay", 12},
        {"ctrl slot=2 modify surfacescanmode=high", "ctrl slot=2 show detail", "surface-scan-mode-high.txt",
         "/controllers/0/surfaceScan/aggressive", true},
        {"ctrl slot=4 modify drivewritecache=enable forced", "ctrl slot=4 show detail", "drive-write-cache-enabled.txt",
         "/controllers/1/tuning/driveWriteCache", true},
        {"ctrl csn=2S6520B123 modify drivewritecache=enable forced", "ctrl csn=2S6520B123 show detail",
         "storage-system-drive-write-cache-enabled.txt", "/controllers/2/tuning/driveWriteCache", true},
    };
    for (const Case& item : cases) {
        resetMachine();
        const RunResult changed = stovane(item.command);
        EXPECT_EQ(changed.output, "") << item.command;
        EXPECT_EQ(changed.status, 0) << item.command;
        EXPECT_EQ(machineField(item.field), item.value) << item.command;
        const RunResult shown = stovane(item.shown);
        EXPECT_EQ(shown.output, contentOf(DATA + item.expected)) << item.command;
        EXPECT_EQ(shown.status, 0) << item.command;
    }
}

// A controller without tuning options keeps its changed parameters beside them, and gains no
// options of its own.
TEST_F(ControllerParametersTest, ChangedParametersOfAnUntunedControllerAreKeptApart)
{
    json untuned = json::parse(machineText());
    untuned["controllers"][0].erase("tuning");
    std::ofstream(machine(), std::ios::trunc) << untuned.dump(2);
    ASSERT_EQ(stovane("ctrl slot=2 modify rebuildpriority=high").status, 0);
    EXPECT_EQ(machineField("/controllers/0/tuning"), json::parse(R"({"options": false, "rebuildPriority": "high",
        "expandPriority": "low", "postPromptTimeout": 0, "driveWriteCache": false})"));
    ASSERT_EQ(stovane("ctrl slot=2 modify rebuildpriority=low").status, 0);
    EXPECT_EQ(machineField("/controllers/0/tuning"), json()) << "back at the factory settings, nothing is kept";
}

TEST_F(ControllerParametersTest, TheDrivesWriteCacheIsSwitchedBackOff)
{
    ASSERT_EQ(stovane("ctrl slot=4 modify drivewritecache=enable forced").status, 0);
    const RunResult disabled = stovane("ctrl slot=4 modify drivewritecache=disable");
    EXPECT_EQ(disabled.output, "");
    EXPECT_EQ(disabled.status, 0);
    EXPECT_EQ(machineField("/controllers/1/tuning/driveWriteCache"), json());
    EXPECT_NE(stovane("ctrl slot=4 show detail").output.find("   Drive Write Cache: Disabled\n"), std::string::npos);
}

// Values the option processing refuses and settings a controller does not offer; a delay out
// of range is answered on every controller of a wildcard.
// The controllers of a wildcard are discovered below themselves, so a setting that needs a
// configured controller reaches each of them.
TEST_F(ControllerParametersTest, AWildcardSettingReachesEveryController)
{
    const RunResult result = stovane("ctrl all modify postprompttimeout=10");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    const std::string detail = stovane("ctrl all show detail").output;
    const std::string line = "   Post Prompt Timeout: 10 secs\n";
    const std::size_t first = detail.find(line);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(detail.find(line, first + line.size()), std::string::npos) << detail;
}

TEST_F(ControllerParametersTest, RefusedSettingsChangeNothing)
{
    struct Case {
        const char* command;
        std::string expected;
        int status;
    };
    const Case cases[] = {
        {"ctrl slot=2 modify rebuildpriority=urgent", contentOf(DATA + "rebuild-priority-urgent.txt"), 1},
        {"ctrl slot=2 modify cacheratio=33/67", contentOf(DATA + "cache-ratio-33-67.txt"), 1},
        {"ctrl slot=2 modify postprompttimeout=256", "\nError: Expecting \"postprompttimeout=0|1..255|?\"\n\n", 1},
        {"ctrl slot=2 modify drivewritecache=enable forced", unsupportedBecause("Not applicable"), 1},
        {"ctrl all modify surfacescandelay=31", DELAY_EXPECTATION + DELAY_EXPECTATION + DELAY_EXPECTATION, 1},
        {"ctrl slot=2 modify rebuildpriority=?", contentOf(DATA + "rebuild-priority-options.txt"), 0},
        {"ctrl slot=2 modify cacheratio=?", contentOf(DATA + "cache-ratio-options.txt"), 0},
        {"ctrl slot=4 modify drivewritecache=?", contentOf(DATA + "drive-write-cache-options.txt"), 0},
    };
    for (const Case& item : cases) {
        const std::string before = machineText();
        const RunResult result = stovane(item.command);
        EXPECT_EQ(result.output, item.expected) << item.command;
        EXPECT_EQ(result.status, item.status) << item.command;
        EXPECT_EQ(machineText(), before) << item.command;
    }
}

}  // namespace
