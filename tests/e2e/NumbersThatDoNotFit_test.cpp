/*
 * Runs the built program with numbers outside their ranges and checks two things after each run:
 * the refusal printed and the machine file's text. The first test uses numbers just past 32 or 64
 * bits and keeps one machine copy for its whole table. The second mostly uses values close to a
 * limit, takes a new copy for each case, and puts a valid write behind the refused command in the
 * same run. It then runs that write alone, to show that it would have changed the file.
 */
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
// Slot 6 caches logical drive 1 on array B and has logical drive 3 uncached.
const std::string CACHING_MACHINE = std::string(STOVANE_TEST_DATA) + "/volumes/caching.json";

// The fixture gives a test one copy of the demo machine, shared by all cases of its table.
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
    // The numbers are built on 2^32 = 4294967296 and 2^64 = 18446744073709551616, so cutting them
    // to the field's width leaves a small one: 4294967298 would become 2, a drive number within 1
    // to 64; 18446744073709551626 would become 10, a delay within 1 to 30; 4294967296 would become
    // 0, which the delay also accepts. In the cache ratio both halves would become 50 and add up
    // to 100. A new case should be chosen the same way, so that wrapping is what it can detect.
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
        // Read again for each case because the copy is shared: a case that did change the file
        // fails by itself and does not make the later ones fail too.
        const std::string before = machineText();
        const RunResult result = stovane(c.command);
        // Only a part is compared, since some expected texts stop early; "for Vantis", for
        // example, is the start of a longer controller name.
        EXPECT_TRUE(contains(result.output, c.refusal)) << c.command << "\n" << result.output;
        EXPECT_EQ(machineText(), before) << c.command;
    }
}

// Each case names its machine by pointer to one of the two path constants above, and the test
// picks the slot for the following write by comparing that path.
struct RangeCase {
    const std::string* machine;
    const char* command;
    const char* refusal;  // the error, after "Error: "
};

// A value its range check refuses is an error: the run exits 1 and a ";" list stops there, so
// the write after it changes nothing either, and the machine file stays byte for byte.
TEST(NumbersOutOfRangeTest, ARefusedValueIsAnErrorThatStopsTheList)
{
    const char* const SURFACE_SCAN_DELAY = "Expecting \"surfacescandelay=0|1..30|?\"";
    const char* const MNP_DELAY = "Expecting \"mnpdelay=#\" where # is between 0 and 1440 minutes";
    const char* const POST_PROMPT_TIMEOUT = "Expecting \"postprompttimeout=0|1..255|?\"";
    // This refusal spans several lines, and the indentation of the option list belongs to the
    // expected text.
    const char* const LED_DURATION = "Invalid parameters.\n       Available options are:\n          1 - 86400 seconds";
    const char* const LOGICAL_DRIVE_NUMBER = "Value must be between 1 and 64";
    // Many values sit one step outside a limit: 31 and -1 for a delay of 0 to 30, 1441 for 1440
    // minutes, 256 for 255, 0 and 65 for drive numbers 1 to 64, and a chassis name of 21 letters
    // where 20 are allowed. The cache ratio 105/-5 adds up to 100, so a check of the sum alone
    // would let it through. The delay is tried on several targets and together with the idle mode,
    // as each must give the same refusal.
    const RangeCase cases[] = {
        {&DEMO_MACHINE, "ctrl slot=4 modify surfacescandelay=31", SURFACE_SCAN_DELAY},
        {&DEMO_MACHINE, "ctrl slot=4 modify surfacescandelay=-1", SURFACE_SCAN_DELAY},
        {&DEMO_MACHINE, "ctrl slot=4 modify surfacescandelay=4294967297", SURFACE_SCAN_DELAY},
        {&DEMO_MACHINE, "ctrl slot=2 modify surfacescandelay=31", SURFACE_SCAN_DELAY},
        {&DEMO_MACHINE, "ctrl csn=2S6520B123 modify surfacescandelay=31", SURFACE_SCAN_DELAY},
        {&DEMO_MACHINE, "ctrl all modify surfacescandelay=31", SURFACE_SCAN_DELAY},
        {&DEMO_MACHINE, "ctrl slot=4 modify surfacescanmode=idle surfacescandelay=31", SURFACE_SCAN_DELAY},
        {&DEMO_MACHINE, "ctrl slot=2 modify mnpdelay=1441", MNP_DELAY},
        {&DEMO_MACHINE, "ctrl slot=2 modify mnpdelay=-1", MNP_DELAY},
        {&DEMO_MACHINE, "ctrl slot=4 modify postprompttimeout=256", POST_PROMPT_TIMEOUT},
        {&DEMO_MACHINE, "ctrl slot=2 modify postprompttimeout=-1", POST_PROMPT_TIMEOUT},
        {&DEMO_MACHINE, "ctrl slot=2 modify queuedepth=64",
         "\"queuedepth=64\" is not a valid option for Vantis Quorvel in Slot 2"},
        {&DEMO_MACHINE, "ctrl slot=2 modify cacheratio=105/-5",
         "\"cacheratio=105/-5\" is not a valid option for Vantis Quorvel in Slot 2"},
        {&DEMO_MACHINE, "ctrl slot=2 pd 1:5 modify led=on duration=0", LED_DURATION},
        {&DEMO_MACHINE, "ctrl slot=2 pd 1:5 modify led=on duration=86401", LED_DURATION},
        {&DEMO_MACHINE, "ctrl slot=4 ld 1 modify number=0", LOGICAL_DRIVE_NUMBER},
        {&DEMO_MACHINE, "ctrl slot=4 ld 1 modify number=65", LOGICAL_DRIVE_NUMBER},
        {&DEMO_MACHINE, "ctrl slot=4 ld 1 modify stripsize=1024",
         "\"stripsize=1024\" is not a valid option for logicaldrive 1"},
        {&DEMO_MACHINE, "ctrl csn=2S6520B123 modify chassisname=abcdefghijklmnopqrstu",
         "\"abcdefghijklmnopqrstu\" has more than the maximum allowed 20 characters."},
        {&DEMO_MACHINE, "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1 size=572205",
         "\"size=572205\" is not a valid option for array C"},
        {&DEMO_MACHINE, "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1 size=14",
         "\"size=14\" is not a valid option for array C"},
        {&DEMO_MACHINE, "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1 stripsize=512",
         "\"stripsize=512\" is not a valid option for array C"},
        {&DEMO_MACHINE, "ctrl slot=4 create type=ld drives=2E:1:3,2E:1:4 raid=1 sectors=64",
         "\"sectors=64\" is not a valid option for array C"},
        {&DEMO_MACHINE, "ctrl slot=4 array A create type=ld raid=5 numberparitygroups=2",
         "\"numberparitygroups=2\" is not a valid option for array A"},
        {&CACHING_MACHINE, "ctrl slot=6 array B create type=ldcache datald=3 maxlureadcmds=65",
         "Invalid parameters. \"maxlureadcmds=65\""},
        {&CACHING_MACHINE, "ctrl slot=6 array B create type=ldcache datald=3 maxluwritecmds=-1",
         "Invalid parameters. \"maxluwritecmds=-1\""},
        {&CACHING_MACHINE, "ctrl slot=6 array B create type=ldcache datald=3 size=2000000",
         "Invalid parameters. \"size\" Value must be between"},
    };
    for (const RangeCase& c : cases) {
        // A new copy for each case keeps the cases independent, whichever of the two machines they
        // use.
        const E2E::ChangingMachine machine(*c.machine, "stovane-out-of-range");
        const std::string before = machine.machineText();
        // The slot must exist on the case's machine and its rebuild priority must not be high yet,
        // or the second command could not show whether it ran. It need not be the controller that
        // the refused command names.
        const std::string slot = *c.machine == DEMO_MACHINE ? "4" : "6";
        const RunResult result = machine.stovane(std::string(c.command) + ";ctrl slot=" + slot +
                                                 " modify rebuildpriority=high");
        // The leading line break and "Error: " make sure that the text is printed as an error of
        // its own and not merely as part of a help or option list.
        EXPECT_TRUE(contains(result.output, std::string("\nError: ") + c.refusal)) << c.command << "\n" << result.output;
        EXPECT_EQ(result.status, 1) << c.command;
        // One comparison covers both commands: the refused one wrote nothing, and the valid one
        // behind it was not carried out.
        EXPECT_EQ(machine.machineText(), before) << c.command;
    }
    // The write that follows each refusal changes the machine when it runs.
    for (const std::string* source : {&DEMO_MACHINE, &CACHING_MACHINE}) {
        const E2E::ChangingMachine machine(*source, "stovane-out-of-range");
        const std::string before = machine.machineText();
        // This choice has to match the one in the loop above, otherwise the run would vouch for a
        // different write.
        const std::string slot = *source == DEMO_MACHINE ? "4" : "6";
        EXPECT_EQ(machine.stovane("ctrl slot=" + slot + " modify rebuildpriority=high").status, 0);
        // Without this check the unchanged files above would prove little, since a write that sets
        // what is already there also leaves the text as it was.
        EXPECT_NE(machine.machineText(), before) << *source;
    }
}

} // namespace
