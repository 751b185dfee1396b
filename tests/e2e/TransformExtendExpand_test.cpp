#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// Extending a logical drive with modify size=, run by the built program on a copy of the
// demo machine: the next process's configuration and the machine file after each change,
// and the answers that change nothing.
namespace {

using E2E::contentOf;
using E2E::FORCED_REFUSAL;
using E2E::RunResult;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/transform/extend-expand/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

class ExtendLogicalDriveTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ExtendLogicalDriveTest() : ChangingMachine(DEMO_MACHINE, "stovane-extend") {}

    // The size of the slot 4 controller's logical drive on array A, as the machine file holds it.
    std::string arrayASize() const
    {
        const json machineFile = json::parse(machineText());
        for (const json& controller : machineFile["controllers"]) {
            if (controller["slot"] != 4) {
                continue;
            }
            for (const json& array : controller["arrays"]) {
                if (array["name"] == "A") {
                    return array["logicalDrives"].at(0)["size"];
                }
            }
        }
        return "no array A";
    }
};

TEST_F(ExtendLogicalDriveTest, TheLargestSizeTakesAllTheArraysFreeSpace)
{
    const RunResult result = stovane("ctrl slot=4 ld 1 modify size=max forced");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(stovane("ctrl slot=4 show config").output, contentOf(DATA + "config-after-largest-size.txt"));
    EXPECT_EQ(arrayASize(), "1199999905792 B");
}

TEST_F(ExtendLogicalDriveTest, ASizeInMegabytesIsKeptExactly)
{
    const RunResult result = stovane("ctrl slot=4 ld 1 modify size=900000 forced");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(stovane("ctrl slot=4 show config").output, contentOf(DATA + "config-after-900000-mb.txt"));
    EXPECT_EQ(arrayASize(), "943718400 KB");
    // Once the controller has carried it out, the next extension starts from the new size.
    finishTransformations();
    EXPECT_EQ(stovane("ctrl slot=4 ld 1 modify size=?").output,
              "\nAvailable options are:\n   Max: 1144409 (Units in MB)\n   Min: 900000 (Units in MB)\n\n");
}

// Slot 2's array A holds logical drive 2 behind logical drive 1: the extension moves it to the
// end of logical drive 1's whole strips, where the controller then finds it.
TEST_F(ExtendLogicalDriveTest, ALogicalDriveBehindTheExtendedOneStaysContiguous)
{
    const RunResult result = stovane("ctrl slot=2 ld 1 modify size=100001 forced");
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(stovane("ctrl slot=2 array A show").output,
              "\nVantis Quorvel in Slot 2\n\n   Array: A\n      Interface Type: SAS\n      Unused Space: 89917  MB\n"
              "      Status: OK\n      Array Type: Data\n      Spare Type: Dedicated\n\n\n\n");
}

struct Answer {
    const char* command;
    std::string output;
    int status;
};

TEST_F(ExtendLogicalDriveTest, QueriesAndRefusedSizesLeaveTheMachineFileAsItWas)
{
    const std::string original = machineText();
    const std::string options = contentOf(DATA + "size-options.txt");
    const auto notAnOption = [&options](const std::string& size) {
        return "\nError: \"size=" + size + "\" is not a valid option for logicaldrive 1\n\n" + options.substr(1);
    };
    const Answer answers[] = {
        {"ctrl slot=4 ld 1 modify size=?", options, 0},
        {"ctrl slot=4 ld 1 modify size=max", FORCED_REFUSAL, 1},
        {"ctrl slot=4 ld 1 modify size=700000 forced", notAnOption("700000"), 1},
        {"ctrl slot=4 ld 1 modify size=2000000 forced", notAnOption("2000000"), 1},
    };
    for (const Answer& answer : answers) {
        const RunResult result = stovane(answer.command);
        EXPECT_EQ(result.output, answer.output) << answer.command;
        EXPECT_EQ(result.status, answer.status) << answer.command;
        EXPECT_EQ(machineText(), original) << answer.command;
    }
}

}  // namespace
