/*
 * Runs the command-line program on a copy of the demo machine and checks what it prints and the
 * status it ends with. The fixture makes the copy, onDemoMachine turns a command line into a
 * Launch that points at it, and run gives back the output and the status. Larger groups of
 * commands are tables walked by a loop, with the expected text either in the table or in a data
 * file. A refused command is expected to end with status 1 and a successful one with 0, while a
 * session at the prompt ends with 0 even after a failed line.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "StovaneProcess.h"
#include "support/TempDirectory.h"

// Command targets as a user meets them on the demo machine: the syntax of the target and of
// the command words, the implicit target, targets that name no detected controller, and the
// devices below the controllers, each whole output compared with its file in data/targets.
namespace {

using E2E::contentOf;
using E2E::Launch;
using E2E::run;

// Ends in a slash so that a file name can be appended directly.
const std::string TARGETS_DATA = std::string(STOVANE_TEST_DATA) + "/targets/";


// GoogleTest builds a new fixture for each test, so each has its own folder and machine file, and
// nothing a run writes there reaches another test or the shared demo.json.
class TargetsTest : public ::testing::Test {
protected:
    // m_folder is already constructed when this body runs, although it is declared further down.
    // copy_file throws if the source is missing, which fails the test before its first command.
    TargetsTest()
    {
        std::filesystem::copy_file(std::string(STOVANE_MACHINES) + "/demo.json", m_folder.file("demo.json"));
    }

    // The program on a copy of the demo machine, with a lock directory of its own.
    Launch onDemoMachine(std::vector<std::string> arguments) const
    {
        // Each element is one argument of the program. The tables pass a whole command such as
        // "controller slot=1 show" as a single element, leaving the program to split it into
        // words.
        return Launch{std::move(arguments),
                      {"REVEVAD_SIMULATION=" + m_folder.file("demo.json")}};
    }

private:
    // Belongs to the fixture and so outlives each run of the test, which needs the machine file in
    // place while the program reads it.
    TestSupport::TempDirectory m_folder{"stovane-targets"};
};

TEST_F(TargetsTest, MalformedTargetsAndCommandWordsAreRefused)
{
    struct Case {
        const char* command;
        std::string output;
    };
    // The syntax errors quote the word at which reading stopped: for the repeated raid=1 that is
    // the name "raid" without its value. An incomplete iocabinet target reports two errors, one
    // for each missing part, and the two adjacent literals there form one expected string. Blank
    // lines and the indent of wrapped lines are part of the comparison.
    const Case cases[] = {
        {"controller slot=1 show show", "\nError: Syntax error at \"show\"\n\n"},
        {"controller slot=1 modify raid=5 raid=1", "\nError: Syntax error at \"raid\"\n\n"},
        {"controller slot=1 create delete", "\nError: Syntax error at \"delete\"\n\n"},
        {"show", "\n"
                 "Error: Expecting \"controller\" in target. Type \"help\" for more information.\n"
                 "\n"},
        {"array a show", "\n"
                         "Error: Expecting \"controller\" in target. Type \"help\" for more information.\n"
                         "\n"},
        {"controller show", "\nError: Expecting parameters to identify controller\n\n"},
        {"controller all array a show",
         "\n"
         "Error: After specifying a wildcard, you cannot specify any further devices in\n"
         "       the target.\n"
         "\n"},
        {"controller serialnumber=ball1 show", "\n"
                                               "Error: Invalid command. Type \"help\" for a list of valid commands.\n"
                                               "\n"},
        {"controller port=1 show",
         "\n"
         "Error: The controller must be identified by slot, chassisname, wwn,\n"
         "       serialnumber, or IPF information.\n"
         "\n"},
        {"controller iocabinet=1 show", "\nError: Expecting \"iobay=#\"\n\n" "\nError: Expecting \"iochassis=#\"\n\n"},
        {"controller ctrlpath=9 show", "\nError: Expecting \"ctrlpath=#:#\"\n\n"},
        {"controller slot=1 ld show", "\nError: Expecting parameters to identify logicaldrive\n\n"},
        {"controller slot=1 disk 1 show",
         "\n"
         "Error: Invalid target syntax. \"disk\" is not a valid target. Type \"help\" for\n"
         "       more details.\n"
         "\n"},
    };
    // The checks are non-fatal, so one wrong message does not hide the results of the cases after
    // it, and the command printed with a failure tells which case it was.
    for (const Case& item : cases) {
        const auto result = run(onDemoMachine({item.command}));
        EXPECT_EQ(result.output, item.output) << item.command;
        EXPECT_EQ(result.status, 1) << item.command;
    }
}

// Targets that name no controller of the machine.
TEST_F(TargetsTest, TargetsThatDoNotResolve)
{
    struct Case {
        const char* command;
        std::string output;
    };
    // The message repeats the controller part of the target alone: chassisname="Lab C" comes back
    // without its quotes. The array and drive words after an unknown controller add no error of
    // their own, so the drive range in the last case gets the same message as the plain show.
    const Case cases[] = {
        {"controller slot=1 show", "\n"
                                   "Error: The controller identified by \"slot=1\" was not detected.\n"
                                   "\n"},
        {"controller serialnumber=p1 array all show",
         "\n"
         "Error: The controller identified by \"serialnumber=p1\" was not detected.\n"
         "\n"},
        {"controller chassisname=\"Lab C\" show", "\n"
                                                  "Error: The controller identified by \"chassisname=Lab C\" was not detected.\n"
                                                  "\n"},
        {"controller slot=1 pd 1i:1:1-1i:1:3 modify led=on",
         "\n"
         "Error: The controller identified by \"slot=1\" was not detected.\n"
         "\n"},
    };
    for (const Case& item : cases) {
        const auto result = run(onDemoMachine({item.command}));
        EXPECT_EQ(result.output, item.output) << item.command;
        EXPECT_EQ(result.status, 1) << item.command;
    }
}

// Discovery finds the demo machine's controllers and adapters: the wildcards and the slots
// resolve.
TEST_F(TargetsTest, TheDetectedControllersResolve)
{
    // Looks only for the absence of an error and for status 0. The text of the output is left to
    // the tests that compare it in full, so a change of layout does not fail this one.
    for (const char* command :
         {"controller all show", "controller slot=2 show", "controller slot=4 show", "controller nonvt show"}) {
        const auto result = run(onDemoMachine({command}));
        EXPECT_EQ(result.output.find("Error:"), std::string::npos) << command << ": " << result.output;
        EXPECT_EQ(result.status, 0) << command;
    }
}

// The device words below a controller name the demo machine's drives, arrays, logical drives
// and enclosures; the storage system's controller is named by its serial numbers.
TEST_F(TargetsTest, DeviceTargetsResolveToTheDevicesOfTheMachine)
{
    // Here the expected field is the name of a file below TARGETS_DATA, not the text itself, and
    // it comes before the command.
    struct Case {
        const char* expected;
        const char* command;
    };
    // A semicolon separates commands within one argument. They run in order, and the file holds
    // their outputs one after the other: drives.txt has the list of drives followed by the single
    // drive 1I:1:2. Array letters appear in both cases, A and a, and both have to resolve.
    const Case cases[] = {
        {"nonarray-drives.txt", "ctrl nonvt pd all show;ctrl nonvt pd all show detail"},
        {"drives.txt", "ctrl slot=4 pd all show;ctrl slot=4 pd 1I:1:2 show"},
        {"arrays.txt", "ctrl slot=4 array A show;ctrl slot=4 array a pd all show;ctrl slot=4 array b ld all show"},
        {"logicaldrives.txt", "ctrl slot=4 ld 1 show;ctrl slot=4 ld all show status"},
        {"enclosures.txt", "ctrl slot=4 enclosure all show;ctrl slot=4 enclosure all show detail"},
        {"enclosure-identifiers.txt",
         "ctrl slot=4 enclosure 2e:1 show;ctrl slot=4 enclosure serialnumber=cage0002b show"},
        {"controllers.txt", "ctrl serialnumber=PDNMF0ARH8Q4L1 show;ctrl csn=2S6520B123 show;ctrl all show status"},
    };
    for (const Case& item : cases) {
        const auto result = run(onDemoMachine({item.command}));
        // The comparison is exact, so an intended change to the output of one of these commands
        // needs the matching file updated with it.
        EXPECT_EQ(result.output, contentOf(TARGETS_DATA + item.expected)) << item.command;
        EXPECT_EQ(result.status, 0) << item.command;
    }
}

// Device words that name nothing on the demo machine: the demo's enclosure processors offer no
// configuration write, its legacy controller has no tape drive, and the drives of its host
// adapter carry no address.
TEST_F(TargetsTest, DeviceTargetsThatDoNotResolve)
{
    struct Case {
        const char* command;
        std::string output;
    };
    // Drive addresses come back in lower case, so 9I:9:9 is reported as '9i:9:9', while the array
    // letter Z keeps its case. A range or list is echoed whole, as one identifier that matched
    // nothing. The wording also depends on how the drives were asked for: ssdpd with an address
    // says that none is identified by it, and ssdpd all says that the controller has none. The td
    // 1 case is refused for its syntax, before the question of whether a tape drive exists.
    const Case cases[] = {
        {"ctrl slot=4 pd 9I:9:9 show",
         "\n"
         "Error: The specified controller does not have any physical drives identified by\n"
         "       '9i:9:9'\n"
         "\n"},
        {"ctrl slot=4 ssdpd 1I:1:1 show",
         "\n"
         "Error: The specified controller does not have any SSD physical drives\n"
         "       identified by '1i:1:1'\n"
         "\n"},
        {"ctrl slot=4 array Z show",
         "\n"
         "Error: Controller identified by \"slot=4\" does not have an array identified by\n"
         "       \"Z\".\n"
         "\n"},
        {"ctrl slot=4 ld 9 show", "\n"
                                  "Error: The specified device does not have a logicaldrive identified by \"9\"\n"
                                  "\n"},
        {"ctrl slot=4 enclosure 9:9 show",
         "\n"
         "Error: The specified device does not have a Storage Enclosure identified by\n"
         "       \"9:9\"\n"
         "\n"},
        {"ctrl slot=4 sep all show", "\n"
                                     "Error: The specified device does not have any configurable SEPs.\n"
                                     "\n"},
        {"ctrl slot=4 zoningsep all show", "\n"
                                           "Error: The specified device does not have any configurable SEPs.\n"
                                           "\n"},
        {"ctrl slot=4 sep 1-025 show", "\n"
                                       "Error: The specified device does not have a SEP identified by \"1-025\"\n"
                                       "\n"},
        {"ctrl slot=2 tapedrive all show",
         "\n"
         "Error: The specified controller does not have any tape drives identified by\n"
         "       'all'\n"
         "\n"},
        {"ctrl slot=4 td 1 show",
         "\n"
         "Error: <controller> td all show [detail] is currently the only syntax supported\n"
         "       for targeting tape drives.\n"
         "\n"},
        {"ctrl nonvt pd 1:1 show", "\n"
                                   "Error: The specified controller does not have any physical drives identified by\n"
                                   "       '1:1'\n"
                                   "\n"},
        // A drive target names one drive: a range or a list names none.
        {"ctrl slot=4 pd 1I:1:1-1I:1:3 show",
         "\n"
         "Error: The specified controller does not have any physical drives identified by\n"
         "       '1i:1:1-1i:1:3'\n"
         "\n"},
        {"ctrl slot=4 pd 1I:1:1,1I:1:2 show",
         "\n"
         "Error: The specified controller does not have any physical drives identified by\n"
         "       '1i:1:1,1i:1:2'\n"
         "\n"},
        {"ctrl slot=4 array a pd 1I:1:1-1I:1:2 show",
         "\n"
         "Error: The specified controller does not have any physical drives identified by\n"
         "       '1i:1:1-1i:1:2'\n"
         "\n"},
        {"ctrl nonvt ssdpd all show", "\n"
                                      "Error: The specified controller does not have any SSD physical drives on it.\n"
                                      "\n"},
    };
    // The controller resolves in each of these cases and the device word after it does not, yet
    // the status is 1, the same as for an unknown controller.
    for (const Case& item : cases) {
        const auto result = run(onDemoMachine({item.command}));
        EXPECT_EQ(result.output, item.output) << item.command;
        EXPECT_EQ(result.status, 1) << item.command;
    }
}

// Having no target is an ordinary answer, not an error: the text carries no "Error:" and the
// status is 0.
TEST_F(TargetsTest, ShowTargetWithoutATarget)
{
    const auto result = run(onDemoMachine({"show target"}));
    EXPECT_EQ(result.output, "\n   Target not set.\n\n");
    EXPECT_EQ(result.status, 0);
}

// A target that does not resolve is not set; the commands after it run without one.
TEST_F(TargetsTest, SetTargetThatDoesNotResolve)
{
    // Both commands go in one argument, to show that the failure of the first does not stop the
    // second.
    const auto result = run(onDemoMachine({"set target controller slot=1;show target"}));
    // Three pieces in a row: the error for the controller, the notice that the target was not set,
    // and the answer of show target.
    EXPECT_EQ(result.output, "\n"
                             "Error: The controller identified by \"slot=1\" was not detected.\n"
                             "\n"
                                 "   The target was not set.\n\n\n   Target not set.\n\n");
    // The failure decides the status although the last command succeeded; show target run alone
    // ends with 0.
    EXPECT_EQ(result.status, 1);
}

// At the prompt each line starts without an error; the shell goes on after the failure.
TEST_F(TargetsTest, TheImplicitTargetAtThePrompt)
{
    // The second argument is the text typed at the prompt, one command a line. It has to end with
    // exit so that the shell finishes by its own command. The line "logicaldrive 1 show" names no
    // controller and would need the implicit target, which the failed first line did not set.
    const auto result = run(onDemoMachine({"-nocmdlinehistory"}),
                            "set target controller slot=3\nshow target\nlogicaldrive 1 show\nclear target\nexit\n");
    // Checks for fragments instead of the whole output, so whatever else the shell prints around
    // the answers does not matter here.
    EXPECT_TRUE(E2E::contains(result.output, "   The target was not set.\n")) << result.output;
    EXPECT_TRUE(E2E::contains(result.output, "\n   Target not set.\n")) << result.output;
    // The error for the logicaldrive line shows that the failed set target left no controller
    // behind to complete it.
    EXPECT_TRUE(E2E::contains(result.output,
                              "\n"
                              "Error: Expecting \"controller\" in target. Type \"help\" for more information.\n"
                              "\n"))
        << result.output;
    // Clearing succeeds and says so even though no target was set.
    EXPECT_TRUE(E2E::contains(result.output, "\n   Target Cleared.\n")) << result.output;
    // Unlike the single-argument run above, which ends with 1 after the same kind of failure, a
    // session left with exit reports success.
    EXPECT_EQ(result.status, 0);
}

} // namespace
