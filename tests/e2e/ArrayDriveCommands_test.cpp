#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "support/RefusalTexts.h"

// The add, remove and array drive commands run by the built program on a copy of the demo
// machine whose slot 4 controller lacks the array configuration engine. Its controllers then
// offer none of the drive operations these commands end in, so each command makes its own
// checks, listings and refusals and then answers as a device without the operation (the spare
// operation needs no engine and refuses for itself); none of them changes the machine file.
namespace {

using E2E::UNSUPPORTED;
using E2E::unsupportedBecause;
using E2E::FORCED_REFUSAL;
using E2E::RunResult;
using E2E::contentOf;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/transform/commands/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";


std::string syntaxReport(const std::string& command, const std::string& name)
{
    return "\nCommand Line Entered: \n   " + command + "\n" + "\nError: \"" + name + "\"  See help for usage.\n\n";
}

const std::string NO_ACE = unsupportedBecause("ACE not supported");
const std::string USAGE = TestSupport::REMOVE_USAGE;
const std::string NOT_AN_ARRAY = "\nError: The specified target must be an array.\n\n";
const std::string NOT_COMPLETED = TestSupport::INCOMPLETE;
const std::string NOT_ARRAY_OR_LOGICAL_DRIVE = "\n"
                                               "Error: The specified target must be either an array or logical drive.\n"
                                               "\n";

class ArrayDriveCommandsTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ArrayDriveCommandsTest() : ChangingMachine(DEMO_MACHINE, "stovane-array-drives")
    {
        nlohmann::json machineFile = nlohmann::json::parse(machineText());
        for (nlohmann::json& controller : machineFile["controllers"]) {
            controller.erase("features");
        }
        std::ofstream(machine(), std::ios::trunc) << machineFile.dump(2);
    }
};

struct Answer {
    const char* command;
    std::string output;
    int status;
};

TEST_F(ArrayDriveCommandsTest, EveryCommandAnswersWithoutChangingTheMachine)
{
    const std::string original = machineText();
    const Answer answers[] = {
        // remove spares=
        // Spares need no array configuration engine: these are answered by the spare
        // operation itself (the spares that change are in Spares_test.cpp).
        {"ctrl slot=4 array A remove spares=all", "\nError: No spares found on array A\n\n", 1},
        {"ctrl slot=4 array A remove", USAGE, 1},
        {"ctrl slot=4 array A remove spares=1I:1:1 size=max",
         syntaxReport("controller slot=4 array A remove spares=1i:1:1 size=max", "size"), 1},
        {"ctrl slot=4 remove size=max",
         syntaxReport("controller slot=4 remove size=max", "size") + USAGE + NOT_ARRAY_OR_LOGICAL_DRIVE, 1},
        {"ctrl slot=4 remove spares=all", NOT_ARRAY_OR_LOGICAL_DRIVE, 1},
        // remove drives=
        {"ctrl slot=4 array A remove drives=1I:1:3", NO_ACE, 1},
        {"ctrl slot=4 array A remove drives=1I:1:3 modifyparitygroups=yes forced", NO_ACE, 1},
        {"ctrl slot=4 ld 1 remove drives=1I:1:3", NOT_AN_ARRAY, 1},
        {"ctrl slot=4 remove drives=1I:1:3", NOT_AN_ARRAY, 1},
        {"ctrl slot=4 array A remove drives=1I:1:3 size=max",
         syntaxReport("controller slot=4 array A remove drives=1i:1:3 size=max", "size"), 1},
        {"ctrl slot=4 array A remove drives=1I:1:3-1I:1:1",
         "\n"
         "Error: The following drive range must be specified in ascending order:\n"
         "       1I:1:3-1I:1:1\n"
         "\n", 1},
        {"ctrl slot=4 array A remove drives=1I:1:1-1I:1:2-1I:1:3",
         "\n"
         "Error: Invalid physical drive syntax: 1I:1:1-1I:1:2-1I:1:3\n"
         "\n", 1},
        // add drives= and add spares=
        {"ctrl slot=4 array A add drives=2E:1:1", "\nError: Invalid drive(s) specified: 2E:1:1\n\n", 1},
        {"ctrl slot=4 ld 1 add drives=2E:1:1,2E:1:2 modifyparitygroups=yes forced",
         "\n"
         "Error: \"modifyparitygroups=yes\" is not a valid option for array A.\n"
         "\n", 1},
        {"ctrl slot=4 add drives=2E:1:1", NOT_ARRAY_OR_LOGICAL_DRIVE, 1},
        {"ctrl slot=4 array all add drives=2E:1:1",
         "\n"
         "Error: You cannot add drives to more than one logicaldrive or array.\n"
         "\n", 1},
        {"ctrl slot=4 array A add drives=2E:1:1 size=max",
         syntaxReport("controller slot=4 array A add drives=2e:1:1 size=max", "size"), 1},
        // 2E:1:1 is a SATA drive, array A a SAS array.
        {"ctrl slot=4 array A add spares=2E:1:1", NOT_COMPLETED, 1},
        {"ctrl slot=4 array A add spares=2E:1:1 sparetype=autoreplace forced", NOT_COMPLETED, 1},
        {"ctrl slot=4 add spares=2E:1:1", NOT_ARRAY_OR_LOGICAL_DRIVE, 1},
        // modify drives= and drivetype=
        {"ctrl slot=4 array A modify drives=?", contentOf(DATA + "no-drive-candidates.txt"), 0},
        {"ctrl slot=4 array A modify drivetype=?", contentOf(DATA + "drive-types.txt"), 0},
        {"ctrl slot=4 array A modify drivetype=floppy", contentOf(DATA + "invalid-drive-type.txt"), 0},
        {"ctrl slot=4 array A modify drives=1I:1:1 drivetype=?", contentOf(DATA + "drive-types.txt"), 0},
        {"ctrl slot=2 array A modify drivetype=?", contentOf(DATA + "legacy-drive-types.txt"), 0},
        {"ctrl slot=4 array A modify drives=1I:1:1", NO_ACE, 1},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:2,1I:1:3,2E:1:1", "\nError: Invalid drive(s) specified: 2E:1:1\n\n", 1},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:4,2E:1:1", FORCED_REFUSAL, 1},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:4,2E:1:1 forced", NO_ACE, 1},
        {"ctrl slot=2 array A modify drives=1:1,1:2,1:3,1:5", FORCED_REFUSAL, 1},
        {"ctrl slot=2 array A modify drives=1:1,1:2,1:3,1:5 forced", NO_ACE, 1},
        {"ctrl slot=4 array A modify drives=1I:1:1,1I:1:1,2E:1:1 forced",
         "\nError: There cannot be duplicate drives specified.\n\n", 1},
        {"ctrl slot=4 array A modify drives=1I:1:1,2E:1:1,2E:1:2 forced size=max",
         syntaxReport("controller slot=4 array A modify drives=1i:1:1,2e:1:1,2e:1:2 forced size=max", "size"), 1},
        {"ctrl slot=4 modify drives=2E:1:1", NOT_ARRAY_OR_LOGICAL_DRIVE, 1},
    };
    for (const Answer& answer : answers) {
        const RunResult result = stovane(answer.command);
        EXPECT_EQ(result.output, answer.output) << answer.command;
        EXPECT_EQ(result.status, answer.status) << answer.command;
        EXPECT_EQ(machineText(), original) << answer.command;
    }
}

} // namespace
