#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// Sanitize erase run by the built program on a copy of the demo machine whose unassigned
// drive 2E:1:4 of slot 4 sanitizes with crypto scramble and overwrite: the erase offers those
// two methods beside the overwrite patterns, refuses the one the drive lacks without touching
// the machine file, and the emulated controller starts the erase with the chosen method.
namespace {

using E2E::contentOf;
using E2E::RunResult;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/sanitize-erase/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

constexpr int SLOT_4 = 1;
constexpr int DRIVE_2E_1_4 = 7;
const std::string DRIVE = "ctrl slot=4 pd 2E:1:4 ";

class SanitizeEraseTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    SanitizeEraseTest() : ChangingMachine(DEMO_MACHINE, "stovane-sanitize-erase")
    {
        json machineFile = json::parse(machineText());
        machineFile["controllers"][SLOT_4]["drives"][DRIVE_2E_1_4]["sanitize"] = {"crypto", "overwrite"};
        std::ofstream(machine(), std::ios::trunc) << machineFile.dump(2);
    }

    json drive() const { return json::parse(machineText())["controllers"][SLOT_4]["drives"][DRIVE_2E_1_4]; }
};

TEST_F(SanitizeEraseTest, TheDrivesMethodsAreOfferedAndOneOfThemErasesIt)
{
    const std::string original = machineText();
    struct Run {
        const char* setting;
        std::string output;
        int status;
    };
    const Run refused[] = {
        {"modify erase erasepattern=?", contentOf(DATA + "options.txt"), 0},
        {"modify erase erasepattern=block", contentOf(DATA + "block-refused.txt"), 1},
    };
    for (const Run& run : refused) {
        const RunResult result = stovane(DRIVE + run.setting);
        EXPECT_EQ(result.output, run.output) << run.setting;
        EXPECT_EQ(result.status, run.status) << run.setting;
        EXPECT_EQ(machineText(), original) << run.setting;
    }

    const RunResult erased = stovane(DRIVE + "modify erase erasepattern=overwrite");
    EXPECT_EQ(erased.output, "");
    EXPECT_EQ(erased.status, 0);
    EXPECT_EQ(drive()["erase"]["state"], "erasing");
    EXPECT_EQ(drive()["erase"]["pattern"], 7) << "the overwrite method";
    EXPECT_EQ(drive()["sanitize"], json::parse(R"(["crypto", "overwrite"])")) << "kept on write-back";
    EXPECT_NE(stovane(DRIVE + "show").output.find("Status: Erase In Progress\n"), std::string::npos);
}

} // namespace
