/*
 * Changes spares and spare settings by running the program on a copy of the demo machine, then
 * checks the command's own output and status, the JSON of the machine file and what a further run
 * shows. The commands of a test work on the same copy and build on one another, so their order
 * matters. Two fixtures edit the copy in their constructors to give the slot 4 controller a
 * feature, which has to be in the file before the first command runs.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "ChangingMachine.h"
#include "support/RefusalTexts.h"

// The spares of arrays and the controller's spare activation mode, set by the built program
// on a copy of the demo machine: what each command prints, what the next process shows and
// what the machine file keeps. A refused command leaves the file byte for byte.
namespace {

using E2E::RunResult;
using E2E::contentOf;
using E2E::unsupportedBecause;
using nlohmann::json;

const std::string DATA = std::string(STOVANE_TEST_DATA) + "/spares/";
const std::string DEMO_MACHINE = std::string(STOVANE_MACHINES) + "/demo.json";


const std::string NOT_COMPLETED = TestSupport::INCOMPLETE;

// ChangingMachine supplies the copy, its text and the call that runs the program. Protected
// inheritance keeps these usable in the tests and in RoamingSparesTest, which derives from this
// class.
class SparesTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    SparesTest() : ChangingMachine(DEMO_MACHINE, "stovane-spares") {}

    // The spares the machine file gives the array of the controller.
    json sparesOf(int controller, int array) const
    {
        // Both numbers are positions in the JSON lists, not slots or array letters: controller 0
        // is slot 2, controller 1 is slot 4, and array 0 is A. A missing spares key reads as an
        // empty list, so json::array() matches whether the key is dropped or left empty.
        return json::parse(machineText())["controllers"][controller]["arrays"][array].value("spares", json::array());
    }

    // Output is compared whole, so an empty string means that the command must print nothing.
    // Failures are reported at the lines in here, hence the command in each message.
    void expectRun(const std::string& command, const std::string& output, int status) const
    {
        const RunResult result = stovane(command);
        EXPECT_EQ(result.output, output) << command;
        EXPECT_EQ(result.status, status) << command;
    }
};

TEST_F(SparesTest, SparesAreAddedAndRemovedAndTheNextProcessShowsThem)
{
    expectRun("ctrl slot=2 array A add spares=1:5", "", 0);
    EXPECT_EQ(sparesOf(0, 0), json({"1I:1:5", "1I:1:6"}));
    EXPECT_EQ(stovane("ctrl slot=2 show config").output, contentOf(DATA + "slot2-two-spares.txt"));

    expectRun("ctrl slot=2 array A remove spares=1:4", "", 0);
    EXPECT_EQ(sparesOf(0, 0), json({"1I:1:6"}));
    EXPECT_EQ(stovane("ctrl slot=2 show config").output, contentOf(DATA + "slot2-spare-1-5.txt"));

    expectRun("ctrl slot=2 array A remove spares=all", "", 0);
    EXPECT_EQ(sparesOf(0, 0), json::array());
    EXPECT_EQ(stovane("ctrl slot=2 show config").output, contentOf(DATA + "slot2-no-spares.txt"));
}

TEST_F(SparesTest, EverySpareOfTheArrayGoesWithModifySparesNone)
{
    expectRun("ctrl slot=4 array A add spares=2E:1:3,2E:1:4", "", 0);
    EXPECT_EQ(sparesOf(1, 0), json({"2E:1:3", "2E:1:4"}));
    // The target can be a logical drive too: the spares belong to its array, so removing 2E:1:3
    // through ld 1 leaves 2E:1:4 in array A.
    expectRun("ctrl slot=4 ld 1 remove spares=2E:1:3", "", 0);
    EXPECT_EQ(sparesOf(1, 0), json({"2E:1:4"}));
    expectRun("ctrl slot=4 array A modify spares=none", "", 0);
    EXPECT_EQ(sparesOf(1, 0), json::array());
}

TEST_F(SparesTest, RefusedRequestsLeaveTheMachineAsItWas)
{
    // One snapshot serves all the refusals, as none of them may change the file; a command that
    // did write would make the later comparisons fail too.
    const std::string original = machineText();
    struct Answer {
        const char* command;
        std::string output;
    };
    const Answer answers[] = {
        // Array B's logical drive is being rebuilt onto its failed drive's place.
        {"ctrl slot=2 array B add spares=1:5", unsupportedBecause("Array is transforming")},
        {"ctrl slot=4 array B add spares=2E:1:3", unsupportedBecause("Array has one physical drive")},
        // A SATA drive for a SAS array, a failed data drive of another array.
        {"ctrl slot=4 array A add spares=2E:1:1", NOT_COMPLETED},
        {"ctrl slot=2 array A add spares=1:7", NOT_COMPLETED},
        {"ctrl slot=2 array A remove spares=1:5", "\nError: This array does not contain spare 1:5\n\n"},
        {"ctrl slot=4 array A remove spares=all", "\nError: No spares found on array A\n\n"},
        {"ctrl slot=4 modify spareactivationmode=predictive forced", unsupportedBecause("Not supported")},
    };
    for (const Answer& answer : answers) {
        expectRun(answer.command, answer.output, 1);
        EXPECT_EQ(machineText(), original) << answer.command;
    }
}

// The slot 4 controller of the demo with predictive spare rebuild, whose default mode it is.
class SpareActivationTest : public ::testing::Test, protected E2E::ChangingMachine {
protected:
    SpareActivationTest() : ChangingMachine(DEMO_MACHINE, "stovane-spare-activation")
    {
        // The base class has made the copy by now, so the edit goes there and the demo file keeps
        // its own features.
        json machineFile = json::parse(machineText());
        machineFile["controllers"][1]["features"].push_back("predictiveSpareRebuild");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the program reads it.
        std::ofstream(machine(), std::ios::trunc) << machineFile.dump(2);
    }

    std::string spareModeLine() const
    {
        const std::string shown = stovane("ctrl slot=4 show detail").output;
        const std::size_t at = shown.find("   Spare Mode: ");
        // With the label at 100 and the next newline at 140, substr takes 40 characters, label
        // included. On a last line without a newline, find returns npos and the large count is cut
        // at the end of the text.
        return at == std::string::npos ? "" : shown.substr(at, shown.find('\n', at) - at);
    }
};

TEST_F(SpareActivationTest, TheModeChangesOnTheControllerAndStaysInTheMachineFile)
{
    EXPECT_EQ(spareModeLine(), "   Spare Mode: Activate on drive predictive failure");
    // Read after the constructor rewrote the file, so its changed formatting does not upset the
    // comparison.
    const std::string original = machineText();
    const RunResult unforced = stovane("ctrl slot=4 modify spareactivationmode=failure");
    EXPECT_EQ(unforced.status, 1);
    EXPECT_EQ(machineText(), original) << "without forced nothing is sent";

    const RunResult failure = stovane("ctrl slot=4 modify spareactivationmode=failure forced");
    EXPECT_EQ(failure.output, "");
    EXPECT_EQ(failure.status, 0);
    EXPECT_EQ(json::parse(machineText())["controllers"][1]["spareActivation"], "failure");
    EXPECT_EQ(spareModeLine(), "   Spare Mode: Activate on drive failure");
    EXPECT_EQ(stovane("ctrl slot=4 modify spareactivationmode=?").output,
              "\nAvailable options are:\n   failure (current value) (default value)\n   predictive\n\n");

    // The file now says failure, so the next request asks for the mode already set: it must
    // succeed and leave the text identical.
    const std::string legacy = machineText();
    EXPECT_EQ(stovane("ctrl slot=4 modify spareactivationmode=failure forced").status, 0);
    EXPECT_EQ(machineText(), legacy) << "the mode the controller has sends nothing";

    EXPECT_EQ(stovane("ctrl slot=4 modify spareactivationmode=predictive forced").status, 0);
    EXPECT_EQ(json::parse(machineText())["controllers"][1]["spareActivation"], "predictive");
    EXPECT_EQ(spareModeLine(), "   Spare Mode: Activate on drive predictive failure");
}

TEST_F(SpareActivationTest, AddingSparesCanSetTheModeToo)
{
    const RunResult added = stovane("ctrl slot=4 array A add spares=2E:1:3 spareactivationmode=failure forced");
    EXPECT_EQ(added.output, "");
    EXPECT_EQ(added.status, 0);
    const json controller = json::parse(machineText())["controllers"][1];
    EXPECT_EQ(controller["arrays"][0]["spares"], json({"2E:1:3"}));
    EXPECT_EQ(controller["spareActivation"], "failure");
}

// The slot 4 controller of the demo with roaming spares, its array A with the spare 2E:1:4.
class RoamingSparesTest : public SparesTest {
protected:
    RoamingSparesTest()
    {
        json machineFile = json::parse(machineText());
        machineFile["controllers"][1]["features"].push_back("roamingSpares");
        // The spare goes straight into the file, replacing any list there, so the tests need no
        // add command and know exactly which spares to expect.
        machineFile["controllers"][1]["arrays"][0]["spares"] = json({"2E:1:4"});
        std::ofstream(machine(), std::ios::trunc) << machineFile.dump(2);
    }

    // The roaming bit of the configuration record of array A's logical drive, as the machine
    // file keeps it.
    unsigned moreUnitFlags() const
    {
        const json drive = json::parse(machineText())["controllers"][1]["arrays"][0]["logicalDrives"][0];
        // A const json must not be indexed with a key it lacks, so contains comes first. No
        // record, or one without the field, gives 0, which the tests read as dedicated once masked
        // with 0x01.
        return drive.contains("record") ? drive["record"].value("moreUnitFlags", 0U) : 0U;
    }

    std::string spareTypeLine() const
    {
        const std::string shown = stovane("ctrl slot=4 array A show").output;
        const std::size_t at = shown.find("      Spare Type: ");
        return at == std::string::npos ? "" : shown.substr(at, shown.find('\n', at) - at);
    }

    // Each argument is the text that follows its option and brings its own leading space; an empty
    // one leaves the option bare.
    std::string options(const std::string& dedicated, const std::string& autoreplace) const
    {
        return "\nAvailable options are:\n   dedicated" + dedicated + "\n   autoreplace" + autoreplace + "\n\n";
    }
};

TEST_F(RoamingSparesTest, TheSpareTypeChangesAndTheNextProcessShowsIt)
{
    EXPECT_EQ(stovane("ctrl slot=4 array A modify sparetype=?").output, options(" (current value) (default value)", ""));
    EXPECT_EQ(spareTypeLine(), "      Spare Type: Dedicated");

    expectRun("ctrl slot=4 array A modify sparetype=autoreplace", "", 0);
    EXPECT_EQ(moreUnitFlags() & 0x01, 0x01U);
    EXPECT_EQ(sparesOf(1, 0), json({"2E:1:4"}));
    EXPECT_EQ(spareTypeLine(), "      Spare Type: Roaming");
    // The current mark moves to autoreplace while the default stays on dedicated.
    EXPECT_EQ(stovane("ctrl slot=4 array A modify sparetype=?").output, options(" (default value)", " (current value)"));

    expectRun("ctrl slot=4 array A modify sparetype=dedicated", "", 0);
    EXPECT_EQ(moreUnitFlags() & 0x01, 0U);
    EXPECT_EQ(spareTypeLine(), "      Spare Type: Dedicated");
}

TEST_F(RoamingSparesTest, AControllerWithoutThemOffersNoSpareType)
{
    json machineFile = json::parse(machineText());
    // Assigning the list drops the roamingSpares entry that the constructor added, while the spare
    // 2E:1:4 stays in array A.
    machineFile["controllers"][1]["features"] = json({"ace", "splitCache", "driveErase"});
    std::ofstream(machine(), std::ios::trunc) << machineFile.dump(2);
    const std::string original = machineText();
    // Asking for the options succeeds even when there are none, but setting a type is refused.
    expectRun("ctrl slot=4 array A modify sparetype=?", "\n   There are no options currently available.\n\n", 0);
    EXPECT_EQ(stovane("ctrl slot=4 array A modify sparetype=autoreplace").status, 1);
    EXPECT_EQ(machineText(), original);
}

}  // namespace
