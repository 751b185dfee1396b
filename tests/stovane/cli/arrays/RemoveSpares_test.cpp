/*
 * Runs the remove command on a modelled controller and checks the printed text, the error code and
 * the operation the array was asked to perform. That operation takes the spares that stay, not the
 * ones that go, so keeping() turns the expected remainder into a perform, which the tests compare
 * with the log in performs. Some tests type a command into the shell through run(), others call
 * Arrays::remove directly to pass parameters, targets or flags of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/DriveReadNames.h"
#include "interface/SpareDriveNames.h"
#include "tests/stovane/cli/arrays/ArrayCommandFixture.h"
#include "support/RefusalTexts.h"

// remove spares=... and the command checks of remove, run through the shell on the model.
namespace {

using namespace ArrayCommandTest;
constexpr const char* SPARE_OPERATION = ConfigArray::OPERATION_WRITE_MANAGE_SPARE_DRIVE;
const std::string USAGE = TestSupport::REMOVE_USAGE;

class RemoveSpares : public ArrayCommandFixture {
protected:
    void SetUp() override
    {
        ArrayCommandFixture::SetUp();
        // The address is kept so that a test can change the status this operation answers with
        // once setup is done.
        spareOperation = &offer(model->arrayA, SPARE_OPERATION);
        // Array B has no spares; with the operation on offer, its refusal can only be about that
        // and not about an unsupported operation.
        offer(arrayB, SPARE_OPERATION);
    }

    // The perform that leaves array A with the spares given; an empty set is asked for outright.
    Perform keeping(const std::vector<DevicePtr>& spares) const
    {
        std::vector<std::pair<std::string, std::string>> arguments;
        for (const DevicePtr& spare : spares) {
            arguments.push_back({UNIQUE_ID, idOf(spare)});
        }
        // Without spares to list there would be no argument at all, so keeping({}) expects the
        // remove-all attribute alone, while keeping({sp2}) expects one unique id.
        if (spares.empty()) {
            arguments.push_back({ConfigArray::ATTR_NAME_REMOVE_ALL_SPARES, ConfigArray::ATTR_VALUE_REMOVE_ALL_SPARES_TRUE});
        }
        return performed("A", SPARE_OPERATION, arguments);
    }

    StandInOperation* spareOperation = nullptr;
};

struct SpareCase {
    const char* command;
    std::string output;
    std::vector<std::string> kept;  // labels of the spares the operation was sent; "-" for no perform
};

TEST_F(RemoveSpares, SelectsTheSparesThatGoAndSendsThoseThatStay)
{
    const std::string NOT_SPARE = "This array does not contain spare ";
    // sp1 sits at 2I:2:1 and sp2 at 2I:2:2, so naming 2I:2:1 leaves sp2. Case does not matter, a
    // repeated name counts once, and a range may run past the last spare. A range without spares
    // is no error and keeps both, while a single drive that is no spare is refused and stops the
    // valid names beside it.
    const SpareCase cases[] = {
        {"controller slot=1 array A remove spares=all", "", {}},
        {"controller slot=1 array A remove spares=2I:2:1", "", {"sp2"}},
        {"controller slot=1 array A remove spares=2i:2:2", "", {"sp1"}},
        {"controller slot=1 logicaldrive 1 remove spares=2I:2:2", "", {"sp1"}},
        {"controller slot=1 array A remove spares=2I:2:1,2I:2:1", "", {"sp2"}},
        {"controller slot=1 array A remove spares=2I:2:1-2I:2:5", "", {}},
        {"controller slot=1 array A remove spares=1I:1:1-1I:1:4", "", {"sp1", "sp2"}},
        {"controller slot=1 array A remove spares=xyz", "\nError: " + NOT_SPARE + "XYZ\n\n", {"-"}},
        {"controller slot=1 array A remove spares=1I:1:1", "\nError: " + NOT_SPARE + "1I:1:1\n\n", {"-"}},
        {"controller slot=1 array A remove spares=1I:1:9,2I:2:1,1I:1:1",
         "\nError: " + NOT_SPARE + "1I:1:9\n\n\nError: " + NOT_SPARE + "1I:1:1\n\n", {"-"}},
        {"controller slot=1 array A remove spares=1I:1:3-1I:1:1",
         "\n"
         "Error: The following drive range must be specified in ascending order:\n"
         "       1I:1:3-1I:1:1\n"
         "\n", {"-"}},
    };
    for (const SpareCase& item : cases) {
        const std::string output = run(item.command);
        EXPECT_EQ(output, item.output) << item.command;
        // The marker is needed because an empty list already has a meaning: one perform that
        // removes all spares.
        if (item.kept == std::vector<std::string>{"-"}) {
            EXPECT_TRUE(performs.empty()) << item.command;
            continue;
        }
        std::vector<DevicePtr> kept;
        for (const std::string& label : item.kept) {
            kept.push_back(label == "sp1" ? sp1 : sp2);
        }
        EXPECT_EQ(performs, PerformLog{keeping(kept)}) << item.command;
    }
}

TEST_F(RemoveSpares, ChecksItsParametersAndTargetInTheirOrder)
{
    // Refusals can add up: size=max without a target gives the syntax report first, then the
    // usage, then the target error.
    const Answer answers[] = {
        {"controller slot=1 array A remove", USAGE},
        {"controller slot=1 array A remove spares=all size=max",
         syntaxReport("controller slot=1 array A remove spares=all size=max", "size")},
        {"controller slot=1 remove size=max",
         syntaxReport("controller slot=1 remove size=max", "size") + USAGE + NOT_ARRAY_OR_LOGICAL_DRIVE},
        {"controller slot=1 remove spares=all", NOT_ARRAY_OR_LOGICAL_DRIVE},
        {"controller slot=1 array A remove spares=2I:2:1 drives=1I:1:1",
         syntaxReport("controller slot=1 array A remove spares=2I:2:1 drives=1I:1:1", "drives")},
        {"controller slot=1 array B remove spares=all", "\nError: No spares found on array B\n\n"},
        // A second word holding "drives" anywhere hands the command to the shrink.
        {"controller slot=1 array A remove spares=drives",
         syntaxReport("controller slot=1 array A remove spares=drives", "spares")},
    };
    for (const Answer& answer : answers) {
        EXPECT_EQ(run(answer.command), answer.output) << answer.command;
        EXPECT_EQ(CError::getErrorCode(), 1) << answer.command;
        EXPECT_TRUE(performs.empty()) << answer.command;
    }
}

TEST_F(RemoveSpares, ASecondSparesParameterIsLeftOver)
{
    const std::string command = "remove spares=2I:2:1 spares=2I:2:2";
    // Calling the handler directly passes the list as it stands. The first spares entry is taken,
    // the second remains and is reported, and 2I:2:1 is not removed either.
    EXPECT_EQ(callHandler([](StorageCLI& cli) { Arrays::remove(cli, false, false); }, model->arrayA,
                          {{"spares", "2I:2:1"}, {"spares", "2I:2:2"}}, command),
              syntaxReport(command, "spares"));
    EXPECT_TRUE(performs.empty());
}

TEST_F(RemoveSpares, AFailedSpareNeedsForced)
{
    // The failed spare is the one that stays: the command names sp1, but sp2 is what the operation
    // would be sent.
    publish(*sp2, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_FAILED);
    EXPECT_EQ(run("controller slot=1 array A remove spares=2I:2:1"), FORCED_REFUSAL);
    EXPECT_TRUE(performs.empty());
    EXPECT_EQ(run("controller slot=1 array A remove spares=2I:2:1 forced"), "");
    EXPECT_EQ(performs, PerformLog{keeping({sp2})});
}

TEST_F(RemoveSpares, ATargetWithoutTheOperationEndsTheCommandBeforeTheNextArray)
{
    // Array C is new and offers no operation, while logical drive 1 lies on array A, which does.
    // An empty log therefore shows that the second target was not reached.
    const DevicePtr arrayC = addArray(model->c1, "C", 2, "C");
    EXPECT_EQ(call([](Modify::ModifyRun& state) { Arrays::remove(state.cli, false, false); }, {arrayC, model->ld1},
                   {{"spares", "all"}}, false, "remove spares=all"),
              UNSUPPORTED);
    EXPECT_TRUE(performs.empty());
}

TEST_F(RemoveSpares, AFailedOperationIsReported)
{
    spareOperation->status = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(run("controller slot=1 array A remove spares=all"), INCOMPLETE);
    EXPECT_EQ(CError::getErrorCode(), 1);
}

TEST_F(RemoveSpares, TheAllSparesFlagRemovesEverySpareWhateverIsNamed)
{
    // The second argument is the flag. If the name counted, sp2 would stay; keeping({}) expects it
    // to go as well.
    EXPECT_EQ(callHandler([](StorageCLI& cli) { Arrays::remove(cli, true, false); }, model->arrayA,
                          {{"spares", "2I:2:1"}}, "modify spares=none"),
              "");
    EXPECT_EQ(performs, PerformLog{keeping({})});
}

} // namespace
