#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/modify/ModifyArrayHandlers.h"
#include "interface/ConfigModNames.h"
#include "tests/stovane/cli/modify/ArrayRoutineRecorder.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// drives/drivetype, newarray and consolidatespace on the test model: which routine each
// hands the command to and with what, the refusals made before, and the operation that
// consolidatespace runs itself.
namespace {

using namespace ModifyTest;
namespace ArrayOps = Interface::ConfigMod::Array;

const std::string EITHER = TestSupport::NO_DESTINATION;
const std::string NO_DISKS = "\nError: Cannot create Array - no physical disks specified\n\n";
const std::string NOT_AN_ARRAY = "\nError: The specified target must be an array.\n\n";
using TestSupport::FORCED_REFUSAL;
using TestSupport::UNSUPPORTED;

// The parameter table is built before a fixture and its model exist, so a case names the kind of
// target and target() turns it into a device during the test.
enum class Target { LogicalDrive, Array, Controller };

struct HandOverCase {
    // Doubles as the gtest parameter name, so it may hold only letters, digits and underscores and
    // must be unique within the table.
    const char* name;
    Modify::ModifyHandler handler;
    Target target;
    CLI_HELPERS::ParameterList parameters;
    bool forced;
    // The text the command prints. An empty string also stands for success, since the expected
    // error code is derived from it.
    std::string output;
    // Empty when the command must be refused before it reaches a routine.
    std::vector<RoutineCall> calls;
};

// gtest finds this overload by argument lookup and prints the case name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const HandOverCase& c, std::ostream* out) { *out << c.name; }

class ArrayLayoutHandOver : public ModifyFixture, public ::testing::WithParamInterface<HandOverCase> {
protected:
    DevicePtr target(Target kind) const
    {
        switch (kind) {
        case Target::LogicalDrive:
            return model->ld1;
        case Target::Array:
            return model->arrayA;
        default:
            return model->c1;
        }
    }
};

// The recorded parameters show what the handler took out. For drives=1I:1:3 raid=5 on ld1 the call
// holds the values "", "1I:1:3", "" and the parameter list keeps only raid=5, which is left for
// the routine to judge.
TEST_P(ArrayLayoutHandOver, ChecksAndHandsTheCommandToItsRoutine)
{
    const HandOverCase& c = GetParam();
    // Also empties the call log, which is static and would otherwise still hold the calls of
    // earlier cases.
    installRecordingRoutines();
    EXPECT_EQ(call(c.handler, {target(c.target)}, c.parameters, c.forced), c.output);
    EXPECT_EQ(routineCalls(), c.calls);
    EXPECT_EQ(CError::m_nErrorCode, c.output.empty() ? 0 : 1);
}

// The same conflict reads differently per handler. handleArrayDrives goes on after the first
// refusal, so drives together with newarray prints EITHER and then NO_DISKS, while handleNewArray
// stops at EITHER. With drivetype and newarray but no drives, only NO_DISKS appears. In the
// newarray rows drivetype is not passed as a value but stays in the parameter list.
INSTANTIATE_TEST_SUITE_P(
    Layout, ArrayLayoutHandOver,
    ::testing::Values(
        // Not a logical drive: the array drive change reads everything itself.
        HandOverCase{"DrivesOnAnArrayGoToTheArrayDriveChangeUntouched", Modify::handleArrayDrives, Target::Array,
                     {{"drives", "1I:1:3"}, {"drivetype", "sas"}, {"spares", "x"}}, true, "",
                     {{"modifyArrayDrives", "", {}, false, true, {{"drives", "1I:1:3"}, {"drivetype", "sas"}, {"spares", "x"}}}}},
        HandOverCase{"DrivesOnAControllerGoToTheArrayDriveChangeToo", Modify::handleArrayDrives, Target::Controller,
                     {{"drives", "1I:1:3"}}, false, "",
                     {{"modifyArrayDrives", "", {}, false, false, {{"drives", "1I:1:3"}}}}},
        // A logical drive moves to a new array made of the drives.
        HandOverCase{"DrivesOnALogicalDriveMoveIt", Modify::handleArrayDrives, Target::LogicalDrive,
                     {{"drives", "1I:1:3"}, {"raid", "5"}}, true, "",
                     {{"moveLogicalDrive", "ld1", {"", "1I:1:3", ""}, false, true, {{"raid", "5"}}}}},
        HandOverCase{"DriveTypeFirstPassesTheDrivesAndTheType", Modify::handleArrayDrives, Target::LogicalDrive,
                     {{"drivetype", "sata"}, {"drives", "1I:1:3"}}, false, "",
                     {{"moveLogicalDrive", "ld1", {"", "1I:1:3", "sata"}, false, false, {}}}},
        HandOverCase{"DrivesWithNewArrayGiveBothErrors", Modify::handleArrayDrives, Target::LogicalDrive,
                     {{"drives", "1I:1:3"}, {"newarray", "B"}}, false, EITHER + NO_DISKS, {}},
        HandOverCase{"DrivesWithoutAValueGiveBothErrors", Modify::handleArrayDrives, Target::LogicalDrive,
                     {{"drives", ""}}, false, EITHER + NO_DISKS, {}},
        HandOverCase{"DriveTypeWithNewArrayButNoDrivesGivesTheSecondError", Modify::handleArrayDrives,
                     Target::LogicalDrive, {{"drivetype", "sas"}, {"newarray", "B"}}, false, NO_DISKS, {}},
        // newarray: one of newarray and drives.
        HandOverCase{"NewArrayMovesToTheExistingArray", Modify::handleNewArray, Target::LogicalDrive,
                     {{"newarray", "B"}, {"drivetype", "sas"}}, true, "",
                     {{"moveLogicalDrive", "ld1", {"B", "", ""}, false, true, {{"drivetype", "sas"}}}}},
        HandOverCase{"NewArrayQueryIsAnsweredByTheRoutine", Modify::handleNewArray, Target::Array,
                     {{"newarray", "?"}}, false, "", {{"moveLogicalDrive", "A", {"?", "", ""}, false, false, {}}}},
        HandOverCase{"NewArrayWithDrivesGivesOneError", Modify::handleNewArray, Target::LogicalDrive,
                     {{"newarray", "B"}, {"drives", "1I:1:3"}}, false, EITHER, {}},
        HandOverCase{"NewArrayWithoutAValueGivesOneError", Modify::handleNewArray, Target::LogicalDrive,
                     {{"newarray", ""}}, false, EITHER, {}}),
    [](const ::testing::TestParamInfo<HandOverCase>& info) { return std::string(info.param.name); });

// Without the routines, the settings answer as a device without the routine's operation, or
// refuse the target as the routine would.
struct MissingRoutineCase {
    const char* name;
    // Together with the target this decides which routine the error names: handleNewArray needs
    // moveLogicalDrive even for an array, while handleArrayDrives needs it only for a logical
    // drive.
    Modify::ModifyHandler handler;
    Target target;
    CLI_HELPERS::ParameterList parameters;
    std::string output;
};

// Derives from the parameterised fixture only to reuse target(). Its test runs under TEST_F and
// has no parameter, so GetParam() must not be called here.
class ArrayLayoutWithoutRoutines : public ArrayLayoutHandOver {};

// The program installs every routine at start; a run without one fails with an internal
// error naming it, whatever the target.
TEST_F(ArrayLayoutWithoutRoutines, FailWithAnInternalErrorNamingTheRoutine)
{
    const char* const moveMissing = "\nError: Internal error: \"moveLogicalDrive\" is not installed.\n\n";
    const char* const changeMissing = "\nError: Internal error: \"modifyArrayDrives\" is not installed.\n\n";
    const MissingRoutineCase cases[] = {
        {"move", Modify::handleArrayDrives, Target::LogicalDrive, {{"drives", "1I:1:3"}}, moveMissing},
        {"move to array", Modify::handleNewArray, Target::LogicalDrive, {{"newarray", "B"}}, moveMissing},
        {"move of an array", Modify::handleNewArray, Target::Array, {{"newarray", "B"}}, moveMissing},
        {"array drive change", Modify::handleArrayDrives, Target::Array, {{"drives", "1I:1:3"}}, changeMissing},
        {"drive change of a controller", Modify::handleArrayDrives, Target::Controller, {{"drives", "1I:1:3"}},
         changeMissing},
    };
    for (const MissingRoutineCase& c : cases) {
        // Cleared per case, so that the 1 checked below comes from this call and not from the one
        // before.
        CError::m_nErrorCode = 0;
        EXPECT_EQ(call(c.handler, {target(c.target)}, c.parameters, true), c.output) << c.name;
        EXPECT_EQ(CError::m_nErrorCode, 1) << c.name;
    }
}

class ConsolidateSpace : public ModifyFixture {};

// The value given to consolidatespace makes no difference: "yes" here and "" in the other tests
// both start the run. Each array gets its own operation without arguments, in the order of the
// targets.
TEST_F(ConsolidateSpace, RunsOnEveryArrayWithoutArgumentsOnceForced)
{
    const DevicePtr arrayB = addArray(model->c1, "B", 1, "B");
    offer(model->arrayA, ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS);
    offer(arrayB, ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS);
    EXPECT_EQ(call(Modify::handleConsolidateSpace, {model->arrayA, arrayB}, {{"consolidatespace", "yes"}}, true), "");
    EXPECT_EQ(performs, (PerformLog{performed("A", ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS),
                                    performed("B", ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS)}));
}

TEST_F(ConsolidateSpace, AFailedArrayStopsTheRunBeforeTheNext)
{
    const DevicePtr arrayB = addArray(model->c1, "B", 1, "B");
    offer(model->arrayA, ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS).status =
        Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;
    offer(arrayB, ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS);
    const std::string output = call(Modify::handleConsolidateSpace, {model->arrayA, arrayB}, {{"consolidatespace", ""}}, true);
    // Only the key sentence is looked for, so the rest of the failure text may change without
    // breaking this test.
    EXPECT_NE(output.find("This command did not complete properly."), std::string::npos) << output;
    EXPECT_EQ(performs, (PerformLog{performed("A", ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS)}));
}

TEST_F(ConsolidateSpace, RefusalsSendNothing)
{
    offer(model->arrayA, ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS);
    // ld1 is offered the operation as well, so its refusal is due to the kind of target and not to
    // a missing operation.
    offer(model->ld1, ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS);
    const struct {
        const char* name;
        DevicePtr target;
        CLI_HELPERS::ParameterList parameters;
        bool forced;
        std::string output;
    } cases[] = {
        {"without forced", model->arrayA, {{"consolidatespace", ""}}, false, FORCED_REFUSAL},
        {"not an array", model->ld1, {{"consolidatespace", ""}}, true, NOT_AN_ARRAY},
        {"leftover", model->arrayA, {{"consolidatespace", ""}, {"raid", "5"}}, true,
         "\nCommand Line Entered: \n   modify\n\nError: \"raid\"  See help for usage.\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleConsolidateSpace, {c.target}, c.parameters, c.forced), c.output) << c.name;
        EXPECT_TRUE(performs.empty()) << c.name;
    }
}

TEST_F(ConsolidateSpace, AnArrayWithoutTheOperationIsReported)
{
    // The setup does not offer the operation on array A, and forced is given, so the missing
    // operation is the only thing left to refuse.
    EXPECT_EQ(call(Modify::handleConsolidateSpace, {model->arrayA}, {{"consolidatespace", ""}}, true), UNSUPPORTED);
}

// Through the shell: the frame takes "forced" out wherever it stands and the dispatch
// reaches the handlers of these rows.
TEST_F(ConsolidateSpace, TheShellHandsTheForcedCommandToTheSetting)
{
    offer(model->arrayA, ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS);
    EXPECT_EQ(run("controller slot=1 array A modify forced consolidatespace"), "");
    EXPECT_EQ(performs, PerformLog{performed("A", ArrayOps::OPERATION_WRITE_REMOVE_ARRAY_GAPS)});
    // Needed only from here on: consolidatespace performs its operation itself, while newarray
    // goes through the installed routine.
    installRecordingRoutines();
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 modify newarray=B forced"), "");
    EXPECT_EQ(routineCalls(), (std::vector<RoutineCall>{{"moveLogicalDrive", "ld1", {"B", "", ""}, false, true, {}}}));
}

} // namespace
