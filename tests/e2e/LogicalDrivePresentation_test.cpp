#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The number, label and preferred path of logical drives, set by the built program on copies
// of machine files: what each command prints, what the next process shows and what the machine
// file keeps. A refused command leaves the file byte for byte.
namespace {

using E2E::RunResult;
using E2E::contentOf;
using E2E::unsupportedBecause;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/ld-presentation/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";
// The two controllers of one storage system in asymmetric active-active mode with explicit
// ownership changes, able to renumber, holding two logical drives.
const std::string PAIR_MACHINE = DATA + "pair.json";


class LogicalDrivePresentationTest : public ::testing::Test {
protected:
    struct Answer {
        const char* command;
        std::string output;
        int status;
    };

    static void expectRun(const E2E::ChangingMachine& machine, const Answer& answer)
    {
        const RunResult result = machine.stovane(answer.command);
        EXPECT_EQ(result.output, answer.output) << answer.command;
        EXPECT_EQ(result.status, answer.status) << answer.command;
    }

    // number, label and preferred slot of each logical drive of the controller, in file order.
    static std::vector<std::string> drivesOf(const E2E::ChangingMachine& machine, int controller)
    {
        std::vector<std::string> drives;
        const json file = json::parse(machine.machineText());
        for (const json& array : file["controllers"][controller]["arrays"]) {
            for (const json& drive : array["logicalDrives"]) {
                drives.push_back(std::to_string(drive["number"].get<int>()) + " " + drive.value("label", "-") + " " +
                                 std::to_string(drive.value("preferredChassisSlot", 1)));
            }
        }
        return drives;
    }
};

TEST_F(LogicalDrivePresentationTest, ADemoLogicalDriveIsRenamedAndRenumbered)
{
    const E2E::ChangingMachine demo(DEMO_MACHINE, "stovane-ld-presentation-demo");
    expectRun(demo, {"ctrl slot=2 ld 2 modify logicaldrivelabel=Backups", "", 0});
    expectRun(demo, {"ctrl slot=2 ld 3 modify number=1", "", 0});
    // Logical drive 3 takes number 1 and logical drive 1 number 3; the label stays with 2.
    EXPECT_EQ(drivesOf(demo, 0), (std::vector<std::string>{"2 - 1", "1 Backups 1", "0 - 1"}));
    EXPECT_EQ(demo.stovane("ctrl slot=2 show config").output, contentOf(DATA + "slot2-renumbered.txt"));
    EXPECT_EQ(demo.stovane("ctrl slot=2 ld all show detail").output, contentOf(DATA + "slot2-drives-detail.txt"));
}

TEST_F(LogicalDrivePresentationTest, ThePreferredPathOfAPairIsSetAndFollowsItsDrive)
{
    const E2E::ChangingMachine pair(PAIR_MACHINE, "stovane-ld-presentation-pair");
    expectRun(pair, {"ctrl csn=2S6520PATH ld 2 modify chassisslot=?",
                     "\nAvailable options are:\n   1 (current value) (default value)\n   2\n\n", 0});
    expectRun(pair, {"ctrl csn=2S6520PATH ld 2 modify chassisslot=2", "", 0});
    for (int controller : {0, 1}) {
        EXPECT_EQ(drivesOf(pair, controller), (std::vector<std::string>{"0 - 1", "1 - 2"})) << controller;
    }
    EXPECT_EQ(pair.stovane("ctrl csn=2S6520PATH ld all show detail").output, contentOf(DATA + "pair-slot2.txt"));

    // The extended layout of the renumbering on a controller of 64 logical drives.
    expectRun(pair, {"ctrl csn=2S6520PATH ld 2 modify number=1", "", 0});
    for (int controller : {0, 1}) {
        EXPECT_EQ(drivesOf(pair, controller), (std::vector<std::string>{"1 - 1", "0 - 2"})) << controller;
    }
    EXPECT_EQ(pair.stovane("ctrl csn=2S6520PATH ld all show detail").output, contentOf(DATA + "pair-renumbered.txt"));

    expectRun(pair, {"ctrl csn=2S6520PATH ld 1 modify chassisslot=1", "", 0});
    EXPECT_EQ(drivesOf(pair, 1), (std::vector<std::string>{"1 - 1", "0 - 1"}));
}

TEST_F(LogicalDrivePresentationTest, RefusedRequestsLeaveTheMachineAsItWas)
{
    const std::string notALogicalDrive = "\nError: The specified target must be a logicaldrive.\n\n";
    const Answer demoAnswers[] = {
        {"ctrl slot=2 ld 1 modify number=0", "\nError: Value must be between 1 and 32\n\n", 1},
        {"ctrl slot=2 ld 1 modify number=33", "\nError: Value must be between 1 and 32\n\n", 1},
        {"ctrl slot=2 ld all modify number=1", "\nError: Must specify only one device for this operation.\n\n", 1},
        {"ctrl slot=2 ld 1 modify number=2 raid=5", "\nError: Syntax error at \"raid\"\n\n", 1},
        // The SAS controller does not report the reorder command.
        {"ctrl slot=4 ld 2 modify number=1", unsupportedBecause("Require controller firmware upgrade"), 1},
        {"ctrl slot=2 modify logicaldrivelabel=Data", notALogicalDrive, 1},
        // The storage system changes ownership itself; a host controller has no preferred path.
        {"ctrl csn=2S6520B123 ld 1 modify chassisslot=2",
         "\n"
         "Error: Preferred path mode must be set to manual to use this command. See help \n"
         "       for details.\n"
         "\n", 1},
        {"ctrl slot=2 ld 1 modify chassisslot=1", unsupportedBecause("Not applicable"), 1},
    };
    const E2E::ChangingMachine demo(DEMO_MACHINE, "stovane-ld-presentation-refusals");
    const std::string original = demo.machineText();
    for (const Answer& answer : demoAnswers) {
        expectRun(demo, answer);
        EXPECT_EQ(demo.machineText(), original) << answer.command;
    }

    const E2E::ChangingMachine pair(PAIR_MACHINE, "stovane-ld-presentation-pair-refusals");
    const std::string pairOriginal = pair.machineText();
    expectRun(pair, {"ctrl csn=2S6520PATH ld 1 modify chassisslot=3",
                     "\nError: \"chassisslot=3\" is not a valid option for logicaldrive 1\n\nAvailable options are:\n"
                     "   1 (current value) (default value)\n   2\n\n",
                     1});
    EXPECT_EQ(pair.machineText(), pairOriginal);
}

} // namespace
