#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "support/RefusalTexts.h"

// The physical-drive and logical-drive settings of modify run by the built program on a copy
// of the demo machine: the locate LEDs that change, and the refusals and unsupported answers
// that leave the machine file as it was.
namespace {

using E2E::UNSUPPORTED;
using E2E::contentOf;
using E2E::RunResult;
using nlohmann::json;

const std::string DRIVE_DATA = std::string(STOVANE_TEST_DATA) + "/modify/drive/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

using E2E::FORCED_REFUSAL;

using TestSupport::INCOMPLETE;
const std::string NOT_A_LOGICAL_DRIVE = "\nError: The specified target must be a logicaldrive.\n\n";
const std::string NOT_A_PHYSICAL_DRIVE = "\nError: The specified target must be a physical drive.\n\n";
const std::string DURATION_RANGE = "\nAvailable options are:\n   1 - 86400 seconds\n";
using TestSupport::BAD_DURATION;
const std::string SIZE_OPTIONS = "\nAvailable options are:\n   Max: 144955 (Units in MB)\n   Min: 95367 (Units in MB)\n\n";

std::string leftover(const std::string& command, const std::string& name)
{
    return "\nCommand Line Entered: \n   " + command + "\n" + "\nError: \"" + name + "\"  See help for usage.\n\n";
}

class ModifyDriveTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ModifyDriveTest() : ChangingMachine(DEMO_MACHINE, "stovane-modify-drive") {}

    // The maintenance state of each controller in the machine file, in file order (null for
    // one without any).
    json maintenanceStates() const
    {
        const json machineFile = json::parse(machineText());
        json states = json::array();
        for (const json& controller : machineFile["controllers"]) {
            states.push_back(controller.value("maintenance", json()));
        }
        return states;
    }
};

struct Refusal {
    const char* command;
    std::string output;
    int status;
};

// Every refused value, wrong target, query and setting whose operation the demo machine does
// not offer: its whole answer and exit code, and the machine file stays byte for byte.
TEST_F(ModifyDriveTest, RefusalsQueriesAndUnsupportedSettingsLeaveTheMachineFileAsItWas)
{
    const std::string original = machineText();
    const Refusal refusals[] = {
        // led
        {"ctrl slot=2 pd 1:5 modify led=blink", "\nError: blink\n\n", 1},
        {"ctrl slot=2 pd 1:5 modify led=?", "\nError: ?\n\n", 1},
        // A bare led is refused by the shell, which wants its value.
        {"ctrl slot=2 pd 1:5 modify led", "\nError: Syntax error at \"led\"\n\n", 1},
        {"ctrl slot=2 pd 1:5 modify led=on duration=?", DURATION_RANGE + "\n", 0},
        {"ctrl slot=2 pd 1:5 modify led=blink duration=?", "\nError: blink\n\n" + DURATION_RANGE + "\n", 1},
        {"ctrl slot=2 pd 1:5 modify led=on duration=0", BAD_DURATION, 1},
        {"ctrl slot=2 pd 1:5 modify led=on duration=86401", BAD_DURATION, 1},
        {"ctrl slot=2 pd 1:5 modify led=on duration=abc", BAD_DURATION, 1},
        {"ctrl slot=2 pd 1:5 modify led=on duration=-1", BAD_DURATION, 1},
        {"ctrl slot=2 pd 1:5 modify led=on raid=5",
         leftover("controller slot=2 physicaldrive 1:5 modify led=on raid=5", "raid"), 1},
        // failpd, disablepd
        {"ctrl slot=2 pd 1:5 modify failpd", FORCED_REFUSAL, 1},
        {"ctrl slot=2 ld 1 modify disablepd forced", NOT_A_PHYSICAL_DRIVE, 1},
        {"ctrl slot=2 pd 1:5 modify failpd raid=5 forced",
         leftover("controller slot=2 physicaldrive 1:5 modify failpd raid=5 forced", "raid"), 1},
        // logicaldrivelabel
        {"ctrl slot=2 modify logicaldrivelabel=Data", NOT_A_LOGICAL_DRIVE, 1},
        // number
        {"ctrl slot=2 ld 1 modify number=0", "\nError: Value must be between 1 and 32\n\n", 1},
        {"ctrl slot=2 ld 1 modify number=?", "\nError: Value must be between 1 and 32\n\n", 1},
        {"ctrl slot=2 ld 1 modify number=33", "\nError: Value must be between 1 and 32\n\n", 1},
        {"ctrl slot=2 ld all modify number=40", "\nError: Value must be between 1 and 32\n\n", 1},
        {"ctrl slot=2 ld all modify number=1", "\nError: Must specify only one device for this operation.\n\n", 1},
        {"ctrl slot=2 ld 1 modify number=1 raid=5", "\nError: Syntax error at \"raid\"\n\n", 1},
        // reenable
        {"ctrl slot=2 modify reenable", FORCED_REFUSAL, 1},
        {"ctrl slot=2 modify reenable forced", NOT_A_LOGICAL_DRIVE, 1},
        // raid, stripsize, stripesize, size
        {"ctrl slot=2 ld 1 modify raid=6",
         "\nError: \"raid=6\" is not a valid option for logicaldrive 1\n\nAvailable options are:\n   0\n   1+0 (current value)\n"
         "   5 (default value)\n\n",
         1},
        {"ctrl slot=2 ld 1 modify stripsize=?",
         "\nAvailable options are:\n   8\n   16\n   32\n   64\n   128 (default value)\n   256 (current value)\n\n", 0},
        {"ctrl slot=2 modify raid=5", NOT_A_LOGICAL_DRIVE, 1},
        {"ctrl slot=2 ld 1 modify stripesize=64 stripsize=64",
         "Warning: stripesize is deprecated. Use stripsize instead.\n" +
             leftover("controller slot=2 logicaldrive 1 modify stripesize=64 stripsize=64", "stripsize"),
         1},
        {"ctrl slot=2 ld 1 modify size=max", FORCED_REFUSAL, 1},
        {"ctrl slot=2 ld 1 modify size=1 forced", "\nError: \"size=1\" is not a valid option for logicaldrive 1\n\n" + SIZE_OPTIONS.substr(1), 1},
        {"ctrl slot=2 ld 1 modify size=?", SIZE_OPTIONS, 0},
        // arrayaccelerator, caching
        {"ctrl slot=2 ld 1 modify caching=on", "\nError: Invalid cache setting specified.\n\n", 1},
        {"ctrl slot=2 ld all modify arrayaccelerator=?",
         "\nError: Invalid cache setting specified.\n\n" "\nError: Invalid cache setting specified.\n\n"
             "\nError: Invalid cache setting specified.\n\n", 1},
        {"ctrl slot=2 modify caching=enable raid=5", NOT_A_LOGICAL_DRIVE, 1},
        {"ctrl slot=2 ld 1 modify arrayaccelerator=enable caching=disable",
         leftover("controller slot=2 logicaldrive 1 modify arrayaccelerator=enable caching=disable", "caching"), 1},
        // erase, stoperase, enableeraseddrive
        {"ctrl slot=2 pd 1:5 modify erase raid=5",
         leftover("controller slot=2 physicaldrive 1:5 modify erase raid=5", "raid"), 1},
        {"ctrl slot=2 ld 1 modify enableeraseddrive", NOT_A_PHYSICAL_DRIVE, 1},
        // maxlureadcmds, maxluwritecmds: only a caching logical drive has them
        {"ctrl slot=2 ld 1 modify maxlureadcmds=5 maxluwritecmds=6", "", 0},
        {"ctrl slot=2 modify maxluwritecmds=6", NOT_A_LOGICAL_DRIVE, 1},
    };
    for (const Refusal& refusal : refusals) {
        const RunResult result = stovane(refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, refusal.status) << refusal.command;
        EXPECT_EQ(machineText(), original) << refusal.command;
    }
}

// led=on and led=off run in turn, each in its own process: the controller's maintenance state
// in the machine file holds the blinking drives and the duration (tenths of a second plus
// one), and each next process starts from it.
TEST_F(ModifyDriveTest, LocateLedsBlinkAndStopFromProcessToProcess)
{
    const std::vector<std::string> commands = {
        "ctrl slot=2 pd 1:5 modify led=on",
        "ctrl slot=2 pd 1:5 modify led=on duration=0042",
        "ctrl slot=2 array A modify led=on duration=60",
        "ctrl slot=2 pd 1:5 modify led=off duration=5",
        "ctrl slot=2 ld 2 modify led=on duration=86400",
        "ctrl slot=2 modify led=off",
        "ctrl csn=2S6520B123 pd 1E:1:2 modify led=on duration=10x",
    };
    const json expected = json::parse(contentOf(DRIVE_DATA + "blinking.json"));
    ASSERT_EQ(expected.size(), commands.size());
    for (std::size_t step = 0; step < commands.size(); ++step) {
        const RunResult result = stovane(commands[step]);
        EXPECT_EQ(result.output, "") << commands[step];
        EXPECT_EQ(result.status, 0) << commands[step];
        EXPECT_EQ(maintenanceStates(), expected[step]) << commands[step];
    }
}

// A blink the controller refuses is reported as an incomplete command, not as a success, and
// the machine keeps its state.
TEST_F(ModifyDriveTest, ARefusedBlinkIsReportedAndChangesNothing)
{
    json demo = json::parse(machineText());
    demo["faults"] =
        json::array({{{"kind", "status"}, {"controller", 0}, {"controllerCommand", "0x16"}, {"commandStatus", 4}}});
    std::ofstream(machine(), std::ios::trunc) << demo.dump(2);
    const std::string before = machineText();
    const RunResult result = stovane("ctrl slot=2 pd 1:5 modify led=on");
    EXPECT_EQ(result.output, INCOMPLETE);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(machineText(), before);
}

} // namespace
