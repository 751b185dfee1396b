#include <gtest/gtest.h>

#include <string>

#include "ChangingMachine.h"
#include "support/RefusalTexts.h"

// The array layout, spare, presentation, host and chassis-slot settings of modify, run by the
// built program on a copy of the demo machine. Each setting makes its own checks and then
// answers as a device without the operation (with the reason when the operation says why), as
// the operation refuses, or, for the presentation settings, because selective presentation is
// off; nothing it answers changes the machine file.
namespace {

using E2E::UNSUPPORTED;
using E2E::unsupportedBecause;
using E2E::FORCED_REFUSAL;
using E2E::RunResult;
using E2E::contentOf;

const std::string ARRAY_DATA = std::string(STOVANE_TEST_DATA) + "/modify/array/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";


const std::string EITHER = TestSupport::NO_DESTINATION;
const std::string NO_DISKS = "\nError: Cannot create Array - no physical disks specified\n\n";
const std::string NOT_AN_ARRAY = "\nError: The specified target must be an array.\n\n";
const std::string NOT_A_LOGICAL_DRIVE = "\nError: The specified target must be a logicaldrive.\n\n";
const std::string NOT_A_CONTROLLER = "\nError: The specified target must be a controller.\n\n";
const std::string SEE_HELP = "\nError: See help for command usage.\n\n";
const std::string SSP_OFF = "\n"
                            "Error: SSP must be enabled in order to perform this operation.\n"
                            "\n";
const std::string IMPLICIT_PATH_MODE = "\n"
                                       "Error: Preferred path mode must be set to manual to use this command. See help \n"
                                       "       for details.\n"
                                       "\n";

class ModifyArrayTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    ModifyArrayTest() : ChangingMachine(DEMO_MACHINE, "stovane-modify-array") {}
};

struct Answer {
    const char* command;
    std::string output;
    int status;
};

TEST_F(ModifyArrayTest, EverySettingAnswersWithoutChangingTheMachine)
{
    const std::string original = machineText();
    const Answer answers[] = {
        // drives, drivetype, newarray
        {"ctrl slot=4 ld 1 modify drives=2E:1:1", unsupportedBecause("Not supported"), 1},
        {"ctrl slot=4 array A modify drives=2E:1:1 forced", unsupportedBecause("Minimum physical drives not reached"), 1},
        {"ctrl slot=2 array A modify drives=1:5 forced", unsupportedBecause("ACE not supported"), 1},
        // A controller has no drives of its own array, so the drive named is an expansion.
        {"ctrl slot=4 modify drives=2E:1:1",
         "\n"
         "Error: The specified target must be either an array or logical drive.\n"
         "\n", 1},
        {"ctrl slot=4 ld 1 modify drives=2E:1:1 newarray=B", EITHER + NO_DISKS, 1},
        {"ctrl slot=4 ld 1 modify drivetype=sata newarray=B", NO_DISKS, 1},
        {"ctrl slot=4 ld 1 modify newarray=B drives=2E:1:1", EITHER, 1},
        {"ctrl slot=4 ld 1 modify newarray=B forced", unsupportedBecause("Not supported"), 1},
        {"ctrl slot=4 modify newarray=B", NOT_A_LOGICAL_DRIVE, 1},
        // consolidatespace
        {"ctrl slot=4 array A modify consolidatespace", FORCED_REFUSAL, 1},
        {"ctrl slot=4 array A modify consolidatespace forced", unsupportedBecause("Array has no gaps"), 1},
        {"ctrl slot=4 ld 1 modify consolidatespace forced", NOT_AN_ARRAY, 1},
        {"ctrl slot=4 array A modify consolidatespace raid=5 forced",
         "\nCommand Line Entered: \n   controller slot=4 array A modify consolidatespace raid=5 forced\n"
             "\nError: \"raid\"  See help for usage.\n\n",
         1},
        // spares, sparetype, spareactivationmode (the spares that change are in Spares_test.cpp)
        {"ctrl slot=2 modify spares=none", "\n"
                                           "Error: The specified target must be either an array or logical drive.\n"
                                           "\n", 1},
        // The controller has no roaming spares: the spare type is not offered.
        {"ctrl slot=2 array A modify sparetype=autoreplace forced",
         "\n"
         "Error: \"sparetype=autoreplace\" is not a valid option for array A\n"
         "\n" "   There are no options currently available.\n\n", 1},
        {"ctrl slot=2 modify sparetype=dedicated", NOT_AN_ARRAY, 1},
        {"ctrl slot=2 modify spareactivationmode=?", contentOf(ARRAY_DATA + "spare-activation-options.txt"), 0},
        {"ctrl slot=2 array A modify spareactivationmode=?", contentOf(ARRAY_DATA + "spare-activation-options.txt"), 0},
        {"ctrl slot=2 modify spareactivationmode=predictive", FORCED_REFUSAL, 1},
        {"ctrl slot=2 modify spareactivationmode=failure", FORCED_REFUSAL, 1},
        {"ctrl slot=2 modify spareactivationmode=predictive forced", unsupportedBecause("Not supported"), 1},
        {"ctrl slot=2 array A modify spareactivationmode=predictive forced", NOT_A_CONTROLLER, 1},
        // ssp, mask, unmask
        {"ctrl slot=4 modify ssp", "\nError: Syntax error at \"ssp\"\n\n", 1},
        {"ctrl slot=4 modify ssp=yes", "\nError: yes\n\n", 1},
        {"ctrl csn=2S6520B123 modify ssp=on", FORCED_REFUSAL, 1},
        {"ctrl csn=2S6520B123 modify ssp=off", "", 0},
        {"ctrl slot=4 modify ssp=on forced",
         "\n"
         "Error: An incorrect device was specified for this operation. See help for\n"
         "       usage.\n"
         "\n", 1},
        {"ctrl csn=2S6520B123 ld 1 modify mask=all", FORCED_REFUSAL, 1},
        {"ctrl csn=2S6520B123 ld 1 modify mask=all forced", SSP_OFF, 1},
        {"ctrl csn=2S6520B123 ld 1 modify unmask=all", SSP_OFF, 1},
        {"ctrl csn=2S6520B123 modify unmask=all", NOT_A_LOGICAL_DRIVE, 1},
        // adapterid, connectionname, hostmode
        {"ctrl all modify adapterid=10000000C9A1B2C3 hostmode=Default",
         "\n"
         "Error: Only one controller can be specified for this operation.\n"
         "\n", 1},
        {"ctrl csn=2S6520B123 ld 1 modify adapterid=10000000C9A1B2C3 hostmode=Default", NOT_A_CONTROLLER, 1},
        {"ctrl csn=2S6520B123 modify adapterid=10000000C9A1B2C3", SEE_HELP, 1},
        {"ctrl csn=2S6520B123 modify adapterid=10000000C9A1B2C3 connectionname=web1", SSP_OFF, 1},
        // chassisslot
        // The storage system changes the ownership of its logical drives itself (implicit).
        {"ctrl csn=2S6520B123 ld 1 modify chassisslot=2", IMPLICIT_PATH_MODE, 1},
        // A controller of this host has no preferred path.
        {"ctrl slot=4 ld 1 modify chassisslot=?", unsupportedBecause("Not applicable"), 1},
        {"ctrl csn=2S6520B123 modify chassisslot=1", NOT_A_LOGICAL_DRIVE + IMPLICIT_PATH_MODE, 1},
    };
    for (const Answer& answer : answers) {
        const RunResult result = stovane(answer.command);
        EXPECT_EQ(result.output, answer.output) << answer.command;
        EXPECT_EQ(result.status, answer.status) << answer.command;
        EXPECT_EQ(machineText(), original) << answer.command;
    }
}

} // namespace
