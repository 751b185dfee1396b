#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"

// The create command for logical drives and the autoconfig command, run by the built program
// on a copy of the demo machine: what they print, what a fresh process then shows, and what
// they leave in the machine file.
namespace {

using E2E::Launch;
using E2E::RunResult;
using E2E::contentOf;
using E2E::run;
using nlohmann::json;

const std::string CREATE_DATA = std::string(STOVANE_TEST_DATA) + "/create/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";

using E2E::FORCED_REFUSAL;

const std::string DRIVES_ON_ARRAY_TARGET =
    "\n"
    "Error: If you target an array when creating a logical drive, you cannot specify\n"
    "       any physical drive parameters. This is because the logical drive will be\n"
    "       created using the physical drives contained in the array.\n"
    "\n";
const std::string SLOT_4_HOLDS_LOGICAL_DRIVES = "\n"
                                                "Error: Automatic configuration needs a controller without logical drives.\n"
                                                "       Logical drives are configured on: array A, array B.\n"
                                                "\n";
// The report of a word the autoconfig command of slot 4 does not take, the first of its words.
std::string autoconfigSyntaxErrorAt(const std::string& words, const std::string& first)
{
    return "\nCommand Line Entered: \n   controller slot=4 autoconfig " + words + "\n\nError: \"" + first +
           "\"  See help for usage.\n\n";
}
const std::string SLOT_FOUR_DRIVE_TYPES = "\nAvailable options are:\n   sas\n   ss_sas\n   sata\n";

// The machine file without what differs from run to run: the signature a new logical drive
// gets, in its record and in the blocks that carry it.
json withoutSignatures(json machine)
{
    for (json& controller : machine["controllers"]) {
        for (json& array : controller["arrays"]) {
            for (json& drive : array["logicalDrives"]) {
                if (drive.contains("record")) {
                    EXPECT_TRUE(drive["record"].contains("signature"));
                    drive["record"].erase("signature");
                    drive.erase("blocks");
                }
            }
        }
    }
    return machine;
}

// A copy of the demo machine that the runs of one test change in turn, with the program's
// lock files beside it.
class CreateLogicalDriveTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    CreateLogicalDriveTest() : ChangingMachine(DEMO_MACHINE, "stovane-create") {}
};

struct Refusal {
    const char* command;
    std::string output;
    int status;
};

// A refused command, or a query, changes nothing: the machine file stays byte for byte.
TEST_F(CreateLogicalDriveTest, RefusalsAndQueriesLeaveTheMachineFileAsItWas)
{
    const std::string original = machineText();
    const Refusal refusals[] = {
        {"ctrl slot=4 create type=ld drivetype=?", SLOT_FOUR_DRIVE_TYPES + "\n", 0},
        {"ctrl slot=4 create type=ld drivetype=parallelscsi",
         "\n"
         "Error: \"drivetype=parallelscsi\" is not a valid option for Vantis Mundal in Slot\n"
         "       4\n" +
             SLOT_FOUR_DRIVE_TYPES + "\n",
         1},
        {"ctrl slot=4 create type=ld size=500GB",
         "\n"
         "Error: Syntax error at \"500gb\", expecting numeric characters (implied size is\n"
         "       MB).\n"
         "\n", 1},
        {"ctrl slot=4 create type=ld size=1.5",
         "\n"
         "Error: Syntax error at \"1.5\", expecting numeric characters (implied size is\n"
         "       MB).\n"
         "\n", 1},
        {"ctrl slot=4 array A create type=ld drives=1I:1:1", DRIVES_ON_ARRAY_TARGET, 1},
        {"ctrl slot=4 array A create type=ld drivetype=sas", DRIVES_ON_ARRAY_TARGET, 1},
        {"ctrl slot=4 ld 1 create type=ld", "\n"
                                            "Error: The specified target must either be a controller or an array.\n"
                                            "\n",
         1},
        {"ctrl slot=4 create type=ld parityinitializationmethod=rapid", FORCED_REFUSAL, 1},
        {"ctrl slot=4 create type=ld drives=2E:1:2-2E:1:1",
         "\n"
         "Error: The following drive range must be specified in ascending order:\n"
         "       2E:1:2-2E:1:1\n"
         "\n", 1},
        {"ctrl slot=4 create type=ld drives=2E:1:9", "\n"
                                                     "Error: Cannot create array. Cannot add physical drive 2E:1:9\n"
                                                     "\n",
         1},
        {"ctrl slot=4 create type=ld drives=2E:1:1,2E:1:1", "\nError: There cannot be duplicate drives specified.\n\n", 1},
        // Drives of different sizes need forced before anything else is looked at.
        {"ctrl slot=4 create type=ld drives=1I:1:1,1I:1:4", FORCED_REFUSAL, 1},
        {"ctrl slot=4 create type=ld drives=1I:1:1,1I:1:4 forced",
         "\n"
         "Error: Not all specified drives belong to the same array. Both array B and\n"
         "       array A are being referred to. When targeting an array, make sure to\n"
         "       target only the drives within the array.\n"
         "\n",
         1},
        {"ctrl slot=4 create type=ld stripesize=64 stripsize=128",
         "Warning: stripesize is deprecated. Use stripsize instead.\n\nCommand Line Entered: \n   controller slot=4 "
         "create type=logicaldrive stripesize=64 stripsize=128\n"
             "\nError: \"stripsize\"  See help for usage.\n\n",
         1},
        {"ctrl slot=4 create type=ld raid=1 raid=5", "\nError: Syntax error at \"raid\"\n\n", 1},
        {"ctrl slot=4 create type=xyz", "\nError: Expecting \"type=logicaldrive\" | \"type=ldcache\"\n\n", 1},
        // The controller already holds logical drives: nothing is configured.
        {"ctrl slot=4 autoconfig", SLOT_4_HOLDS_LOGICAL_DRIVES, 1},
        {"ctrl slot=2 autoconfig", SLOT_4_HOLDS_LOGICAL_DRIVES, 1},
        // The command takes no parameter: a level, a query or a flag is refused before the
        // controller is looked at.
        {"ctrl slot=4 autoconfig raid=1", autoconfigSyntaxErrorAt("raid=1", "raid"), 1},
        {"ctrl slot=4 autoconfig raid=7 forced", autoconfigSyntaxErrorAt("raid=7 forced", "raid"), 1},
        {"ctrl slot=4 autoconfig raid=?", autoconfigSyntaxErrorAt("raid=?", "raid"), 1},
        {"ctrl slot=4 array A autoconfig", "\nError: The specified target must be a controller.\n\n", 1},
        // The new array made for a logical drive that cannot be made goes again.
        {"ctrl slot=4 create type=ld drives=2E:1:1,2E:1:2 size=maxmbr",
         "\nError: \"size=maxmbr\" is not a valid option for array C\n"
         "\nAvailable options are:\n   Max: 953674 (Units in MB)\n   Min: 15 (Units in MB)\n\n",
         1},
        {"ctrl slot=4 array A create type=ld raid=1",
         "\nError: \"raid=1\" is not a valid option for array A\n"
         "\nAvailable options are:\n   0\n   5 (default value)\n\n",
         1},
        {"autoconfig",
         "\n"
         "Error: The autoconfig command needs a controller target, for example\n"
         "       \"controller slot=1 autoconfig\".\n"
         "\n", 1},
    };
    for (const Refusal& refusal : refusals) {
        const RunResult result = stovane(refusal.command);
        EXPECT_EQ(result.output, refusal.output) << refusal.command;
        EXPECT_EQ(result.status, refusal.status) << refusal.command;
        EXPECT_EQ(machineText(), original) << refusal.command;
    }
}

struct Step {
    const char* command;
    const char* config;   // what "ctrl slot=4 show config" of the next process prints
    const char* machine;  // the machine file after the step
};

// A RAID 1 logical drive on the two unassigned drives of slot 4 makes a new array; a second
// logical drive goes into the free space of array A. The next process shows both.
TEST_F(CreateLogicalDriveTest, ANewArrayOnTheUnassignedDrivesAndALogicalDriveInTheFreeSpaceOfArrayA)
{
    const Step steps[] = {
        {"ctrl slot=4 create type=ld drives=2E:1:1,2E:1:2 raid=1", "raid1-new-array.txt", "raid1-new-array.json"},
        {"ctrl slot=4 array A create type=ld", "array-a-free-space.txt", "array-a-free-space.json"},
    };
    for (const Step& step : steps) {
        const std::string before = machineText();
        const RunResult creation = stovane(step.command);
        EXPECT_EQ(creation.output, "") << step.command;
        EXPECT_EQ(creation.status, 0) << step.command;
        EXPECT_NE(machineText(), before) << step.command;
        EXPECT_EQ(withoutSignatures(json::parse(machineText())),
                  withoutSignatures(json::parse(contentOf(CREATE_DATA + step.machine))))
            << step.command;
        const RunResult shown = stovane("ctrl slot=4 show config");
        EXPECT_EQ(shown.output, contentOf(CREATE_DATA + step.config)) << step.command;
        EXPECT_EQ(shown.status, 0) << step.command;
    }
}

struct Form {
    const char* command;
    std::string output;
    const char* config;  // what "ctrl slot=4 show config" of the next process prints
};

// Each form of the command on a fresh copy of the demo machine.
TEST_F(CreateLogicalDriveTest, EachFormCreatesWhatItNames)
{
    const std::string original = machineText();
    const Form forms[] = {
        {"ctrl slot=4 create type=ld drives=2E:1:1-2E:1:2 raid=0", "", "range-raid0.txt"},
        {"ctrl slot=4 create type=ld drives=allunassigned drivetype=sata raid=1 size=max forced", "", "raid1-new-array.txt"},
        {"ctrl slot=4 create type=ld drivetype=sata", "", "raid1-new-array.txt"},
        {"ctrl slot=4 array A create type=ld raid=5 parityinitializationmethod=rapid forced", "",
         "array-a-rapid.txt"},
        {"ctrl slot=4 array A create type=ld arrayaccelerator=disable", "", "array-a-accelerator-disabled.txt"},
        {"ctrl slot=4 array A create type=ld size=10000", "", "array-a-10000.txt"},
        {"ctrl slot=4 array A create type=ld raid=5 size=20000 stripsize=64 sectors=63", "",
         "array-a-strip-sectors.txt"},
        {"ctrl slot=4 create type=ld drivetype=sata raid=1 size=min", "", "unassigned-min.txt"},
    };
    for (const Form& form : forms) {
        std::ofstream(machine(), std::ios::trunc) << original;
        const RunResult creation = stovane(form.command);
        EXPECT_EQ(creation.output, form.output) << form.command;
        EXPECT_EQ(creation.status, 0) << form.command;
        const RunResult shown = stovane("ctrl slot=4 show config");
        EXPECT_EQ(shown.output, contentOf(CREATE_DATA + form.config)) << form.command;
    }
}

// The queries answer from what the controller offers and change nothing.
TEST_F(CreateLogicalDriveTest, QueriesListTheChoicesAndChangeNothing)
{
    const std::string original = machineText();
    const char* queries[] = {
        "ctrl slot=4 array A create type=ld size=?",
        "ctrl slot=4 array A create type=ld raid=?",
        "ctrl slot=4 array A create type=ld stripsize=?",
        "ctrl slot=4 array A create type=ld parityinitializationmethod=?",
        "ctrl slot=4 create type=ld drives=2E:1:1,2E:1:2 raid=?",
    };
    std::string answers;
    for (const char* query : queries) {
        const RunResult result = stovane(query);
        EXPECT_EQ(result.status, 0) << query;
        EXPECT_EQ(machineText(), original) << query;
        answers += std::string("# ") + query + "\n" + result.output;
    }
    EXPECT_EQ(answers, contentOf(CREATE_DATA + "queries.txt"));
}

// A logical drive in the free space of the storage system's array A, as on a local controller:
// it takes the first free number, the machine file keeps it, and the next process shows it.
TEST_F(CreateLogicalDriveTest, TheStorageSystemGetsASecondLogicalDriveOnArrayA)
{
    const RunResult creation = stovane("ctrl csn=2S6520B123 array A create type=ld size=1000");
    EXPECT_EQ(creation.output, "");
    EXPECT_EQ(creation.status, 0);
    const json storageSystem = json::parse(machineText())["controllers"][2];
    const json& created = storageSystem["arrays"][0]["logicalDrives"];
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1]["number"], 1);
    EXPECT_EQ(created[1]["raid"], "5");
    EXPECT_EQ(created[1]["size"], "1044480 KB");
    EXPECT_FALSE(storageSystem.contains("configurationLock"));
    const RunResult shown = stovane("ctrl csn=2S6520B123 show config");
    EXPECT_EQ(shown.output, contentOf(CREATE_DATA + "storage-system-array-a-1000.txt"));
    EXPECT_EQ(shown.status, 0);
}

// The commands after a creation in the same run see the device tree with it.
TEST_F(CreateLogicalDriveTest, TheSameRunSeesTheNewLogicalDrive)
{
    const RunResult result = stovane("ctrl slot=4 create type=ld drives=2E:1:1,2E:1:2 raid=1;ctrl slot=4 show config");
    EXPECT_EQ(result.output, contentOf(CREATE_DATA + "raid1-new-array.txt"));
    EXPECT_EQ(result.status, 0);
}

// The geometry asked for is the one the next process reads back.
TEST_F(CreateLogicalDriveTest, TheSectorsAskedForAreTheGeometryShown)
{
    ASSERT_EQ(stovane("ctrl slot=4 array A create type=ld size=20000 sectors=63").status, 0);
    const RunResult shown = stovane("ctrl slot=4 ld 3 show");
    EXPECT_NE(shown.output.find("Sectors Per Track: 63\n"), std::string::npos) << shown.output;
}

} // namespace
