#include <gtest/gtest.h>

#include <string>

#include "ChangingMachine.h"

// A number given to a command that does not fit its field is refused with the parameter's
// invalid-value message, never taken as the smaller number it would wrap round to; the
// machine file stays as it was.
namespace {

using E2E::contains;
using E2E::RunResult;

const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

class NumbersThatDoNotFitTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    NumbersThatDoNotFitTest() : ChangingMachine(DEMO_MACHINE, "stovane-numbers") {}
};

struct NumberCase {
    const char* command;
    const char* refusal;  // a part of what the program prints
};

TEST_F(NumbersThatDoNotFitTest, TooLargeNumbersAreRefusedAndChangeNothing)
{
    const NumberCase cases[] = {
        {"ctrl slot=4 ld 1 modify number=18446744073709551617", "Error: Value must be between 1 and 64"},
        {"ctrl slot=4 ld 1 modify number=4294967298", "Error: Value must be between 1 and 64"},
        {"ctrl slot=2 pd 1:5 modify led=on duration=4294967297", "Error: Invalid parameters."},
        {"ctrl slot=4 modify surfacescandelay=18446744073709551626", "Expecting \"surfacescandelay=0|1..30|?\""},
        {"ctrl slot=4 modify surfacescandelay=4294967306", "Expecting \"surfacescandelay=0|1..30|?\""},
        {"ctrl slot=4 modify surfacescandelay=4294967296", "Expecting \"surfacescandelay=0|1..30|?\""},
        {"ctrl slot=4 modify postprompttimeout=4294967297", "Error: Expecting \"postprompttimeout=0|1..255|?\""},
        {"ctrl slot=2 modify mnpdelay=4294967297",
         "Error: Expecting \"mnpdelay=#\" where # is between 0 and 1440 minutes"},
        {"ctrl slot=4 array A create type=ld size=18446744073709551617",
         "Error: \"size=18446744073709551617\" is not a valid option for array A"},
        {"ctrl slot=4 ld 1 modify size=18446744073709551617 forced",
         "Error: \"size=18446744073709551617\" is not a valid option for logicaldrive 1"},
        {"ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1 sectors=4294967328",
         "Error: \"sectors=4294967328\" is not a valid option for array C"},
        {"ctrl slot=4 array A create type=ld raid=5 numberparitygroups=4294967298",
         "Error: \"numberparitygroups=4294967298\" is not a valid option for array A"},
        {"ctrl slot=2 modify cacheratio=4294967346/4294967346",
         "Error: \"cacheratio=4294967346/4294967346\" is not a valid option for Vantis"},
    };
    for (const NumberCase& c : cases) {
        const std::string before = machineText();
        const RunResult result = stovane(c.command);
        EXPECT_TRUE(contains(result.output, c.refusal)) << c.command << "\n" << result.output;
        EXPECT_EQ(machineText(), before) << c.command;
    }
}

} // namespace
