/*
 * Runs the modify handlers for spares, sparetype and spareactivationmode against a small device
 * model and compares their output text exactly. A handler can act in two ways, and each has its
 * own log: work handed to the installed add and remove routines shows up in routineCalls(), while
 * operations sent straight to a device show up in performs. Tests shape the model first, with
 * associations, published attributes and offered operations, then run the handler through call(),
 * whose last argument stands for forced. An empty output means success, and a refusal is paired in
 * most cases with a check that nothing was sent.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/modify/ModifyArrayHandlers.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/ShowViewNames.h"
#include "tests/stovane/cli/modify/ArrayRoutineRecorder.h"
#include "tests/stovane/cli/modify/ModifyTestModel.h"
#include "support/RefusalTexts.h"

// spares, sparetype and spareactivationmode on the test model, with array A holding two
// spares: sp1 serves A alone, sp2 also serves array B.
namespace {

using namespace ModifyTest;
namespace ArrayNames = StorageMod::Array;
constexpr const char* SPARE_OPERATION = Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE;
constexpr const char* SPARE_MODE_OPERATION = Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SPARE_MODE;
// Used in two roles: as the attribute published on an array to give its present type, and as the
// argument that carries the new type in the operation.
constexpr const char* REBUILD_MODE = ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;

using TestSupport::FORCED_REFUSAL;
using TestSupport::UNSUPPORTED;
// Refusals are matched whole, so the leading newline and the blank line at the end are part of the
// expected text.
const std::string NOT_AN_ARRAY = "\nError: The specified target must be an array.\n\n";
const std::string NOT_A_CONTROLLER = "\nError: The specified target must be a controller.\n\n";

// The "?" listing of the spare types: the words the command takes, so the roaming type is
// offered as autoreplace.
const std::string SPARE_TYPE_OPTIONS = "\nAvailable options are:\n   dedicated (current value) (default value)\n   autoreplace\n";

// Copies the characters into a std::string, so the result does not depend on the value the view
// was taken from.
std::string idOf(const DevicePtr& device) { return std::string(device->GetValueFor(UNIQUE_ID).view()); }

CapabilityPtr spareTypes()
{
    // The two flags after a value mark it as current and as default, and an omitted flag counts as
    // false. Here dedicated carries both, which gives the two suffixes in SPARE_TYPE_OPTIONS.
    return capabilityTree({choices(REBUILD_MODE, {{ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED, true, true},
                                                  {ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING}})});
}

// Keeps the array-to-spare and spare-to-array associations in step, because a change of type
// depends on both: the array tells which spares it has, and each spare tells which arrays it
// serves.
class SpareSettings : public ModifyFixture {
protected:
    void SetUp() override
    {
        // GoogleTest does not chain an overridden SetUp by itself, and the lines below already
        // build on the model.
        ModifyFixture::SetUp();
        arrayB = addArray(model->c1, "B", 1, "B");
        sp1 = addDrive(model->c1, "sp1", 5, "2I", "2", "1", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE);
        sp2 = addDrive(model->c1, "sp2", 6, "2I", "2", "2", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE);
        associate(model->arrayA, ArrayNames::ASSOCIATION_SPARE_DRIVE, {sp1, sp2});
        associate(arrayB, ArrayNames::ASSOCIATION_SPARE_DRIVE, {sp2});
        // The reverse links decide sharing: sp1 names one array and sp2 names two, so only sp2
        // counts as shared.
        associate(sp1, Drive::ASSOCIATION_SPARE_DRIVE, {model->arrayA});
        associate(sp2, Drive::ASSOCIATION_SPARE_DRIVE, {model->arrayA, arrayB});
    }

    void makeDedicated(const DevicePtr& array)
    {
        // Publishes the array's present type. This is separate from the current flag in
        // spareTypes(), which only affects how the options are resolved and listed.
        publish(*array, REBUILD_MODE, ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED);
    }

    Perform spareTypeSet(const std::string& mode, const std::vector<DevicePtr>& kept) const
    {
        // Builds the expected operation on array A: the mode first, then one unique ID for each
        // kept spare. With {sp1, sp2} that makes three arguments, and a spare left out of kept is
        // simply not named.
        Perform perform = performed("A", SPARE_OPERATION, {{REBUILD_MODE, mode}});
        for (const DevicePtr& spare : kept) {
            perform.arguments.push_back({Core::DeviceOperation::ACTION_SET, UNIQUE_ID, idOf(spare)});
        }
        return perform;
    }

    DevicePtr arrayB, sp1, sp2;
};

// spares=none removes every spare, anything else assigns; modify sets the from-modify flag.
TEST_F(SpareSettings, SparesChooseTheRemovalOrTheAssignment)
{
    // Only the exact lower-case word none leads to the removal. An empty value and "None" both go
    // to the assignment, which receives the text unchanged and has to judge it itself.
    installRecordingRoutines();
    const struct {
        const char* value;
        RoutineCall call;
    } cases[] = {
        {"none", {"remove", "", {"none"}, true, true, {}}},
        {"2I:2:1", {"addSpares", "", {}, true, true, {{"spares", "2I:2:1"}}}},
        {"", {"addSpares", "", {}, true, true, {{"spares", ""}}}},
        {"None", {"addSpares", "", {}, true, true, {{"spares", "None"}}}},
    };
    for (const auto& c : cases) {
        // The recorded calls pile up across passes, so they are emptied here to leave one call to
        // compare.
        routineCalls().clear();
        EXPECT_EQ(call(Modify::handleSpares, {model->arrayA}, {{"spares", c.value}}, true), "") << c.value;
        EXPECT_EQ(routineCalls(), std::vector<RoutineCall>{c.call}) << c.value;
    }
}

// The program installs every routine at start; a run without one fails with an internal
// error naming it, whatever the target.
TEST_F(SpareSettings, SparesWithoutTheRoutinesFailWithAnInternalErrorNamingTheRoutine)
{
    // Nothing is installed in this test. The controller target gets the same internal error as the
    // array, which shows that the missing routine is noticed before the target is judged.
    const struct {
        const char* value;
        const char* output;
    } cases[] = {
        {"none", "\nError: Internal error: \"remove\" is not installed.\n\n"},
        {"2I:2:1", "\nError: Internal error: \"addSpares\" is not installed.\n\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleSpares, {model->arrayA}, {{"spares", c.value}}), c.output) << c.value;
        EXPECT_EQ(call(Modify::handleSpares, {model->c1}, {{"spares", c.value}}), c.output) << c.value;
    }
}

// Going from dedicated to autoreplace, sp2 at 2I:2:2 is shared and is handed to the remove
// routine, then the type is sent with sp1 alone. Unlike spares=none, this removal is recorded with
// the from-modify flag false.
TEST_F(SpareSettings, AutoReplaceOnADedicatedArrayKeepsTheUnsharedSparesAndRemovesTheSharedOnesOnceForced)
{
    installRecordingRoutines();
    makeDedicated(model->arrayA);
    offer(model->arrayA, SPARE_OPERATION, spareTypes());
    EXPECT_EQ(call(Modify::handleSpareType, {model->arrayA}, {{"sparetype", "autoreplace"}}, true), "");
    EXPECT_EQ(routineCalls(), (std::vector<RoutineCall>{{"remove", "", {"2I:2:2"}, false, true, {}}}));
    EXPECT_EQ(performs, PerformLog{spareTypeSet(ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING, {sp1})});
}

TEST_F(SpareSettings, SharedSparesWithoutForcedAreRefusedOneByOneAndNothingIsSent)
{
    installRecordingRoutines();
    // A second shared spare, whose own list names array B before array A, so a check that looked
    // at the first array only would not do. With sp2 that makes two refusals, one for each shared
    // spare.
    const DevicePtr sp3 = addDrive(model->c1, "sp3", 7, "2I", "2", "3", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE);
    associate(model->arrayA, ArrayNames::ASSOCIATION_SPARE_DRIVE, {sp1, sp2, sp3});
    associate(sp3, Drive::ASSOCIATION_SPARE_DRIVE, {arrayB, model->arrayA});
    makeDedicated(model->arrayA);
    offer(model->arrayA, SPARE_OPERATION, spareTypes());
    EXPECT_EQ(call(Modify::handleSpareType, {model->arrayA}, {{"sparetype", "autoreplace"}}),
              FORCED_REFUSAL + FORCED_REFUSAL);
    EXPECT_TRUE(routineCalls().empty());
    EXPECT_TRUE(performs.empty());
}

// In these three changes the shared sp2 stays in the list and forced is not needed. No routines
// are installed, so an attempted removal would show up as an internal error instead of the empty
// output.
TEST_F(SpareSettings, OnlyADedicatedArrayTurningAutoReplaceExaminesSharing)
{
    offer(model->arrayA, SPARE_OPERATION, spareTypes());
    const struct {
        const char* name;
        bool dedicated;
        const char* type;
        const char* mode;
    } cases[] = {
        {"dedicated to dedicated", true, "dedicated", ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
        {"autoreplace to autoreplace", false, "autoreplace", ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING},
        {"autoreplace to dedicated", false, "dedicated", ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
    };
    for (const auto& c : cases) {
        publish(*model->arrayA, REBUILD_MODE,
                c.dedicated ? ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED
                            : ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING);
        EXPECT_EQ(call(Modify::handleSpareType, {model->arrayA}, {{"sparetype", c.type}}), "") << c.name;
        // The loop never empties performs, so expecting a single entry on each pass relies on
        // call() starting with a fresh log.
        EXPECT_EQ(performs, PerformLog{spareTypeSet(c.mode, {sp1, sp2})}) << c.name;
    }
}

// The type is sent as the option check resolved it: "current" and "default" name the type
// they stand for, never themselves.
TEST_F(SpareSettings, CurrentAndDefaultSendTheTypeTheyStandFor)
{
    // Here the current and default flags sit on different types, so the two words must resolve
    // differently: current to roaming and default to dedicated. The array is not published as
    // dedicated, so sp2 is kept even when roaming is sent.
    offer(model->arrayA, SPARE_OPERATION,
          capabilityTree({choices(REBUILD_MODE, {{ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED, false, true},
                                                 {ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING, true}})}));
    const struct {
        const char* type;
        const char* sent;
    } cases[] = {{"current", ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING},
                 {"default", ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED}};
    for (const auto& c : cases) {
        EXPECT_EQ(call(Modify::handleSpareType, {model->arrayA}, {{"sparetype", c.type}}), "") << c.type;
        EXPECT_EQ(performs, PerformLog{spareTypeSet(c.sent, {sp1, sp2})}) << c.type;
    }
}

TEST_F(SpareSettings, ASpareServingNoArrayIsNotKept)
{
    const DevicePtr loose = addDrive(model->c1, "loose", 8, "2I", "2", "4", Drive::ATTR_VALUE_DRIVE_TYPE_SPARE);
    // This list takes the place of the one from SetUp, so sp2 is out of play and no refusal for a
    // shared spare can arise. The drive loose is listed by the array but has no link back to one.
    associate(model->arrayA, ArrayNames::ASSOCIATION_SPARE_DRIVE, {sp1, loose});
    makeDedicated(model->arrayA);
    offer(model->arrayA, SPARE_OPERATION, spareTypes());
    // Succeeds without forced and without an installed remove routine: a spare with no array is
    // not shared, so it is neither refused nor removed, just left out of the IDs that are sent.
    EXPECT_EQ(call(Modify::handleSpareType, {model->arrayA}, {{"sparetype", "autoreplace"}}), "");
    EXPECT_EQ(performs, PerformLog{spareTypeSet(ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING, {sp1})});
}

// When spares comes along with sparetype, the handler sends no operation of its own. Both options
// are passed on as typed, so the routine gets the word dedicated rather than the attribute value,
// and the forced flag stays false.
TEST_F(SpareSettings, ANewSpareListGoesToTheAssignmentWithTheType)
{
    installRecordingRoutines();
    offer(model->arrayA, SPARE_OPERATION, spareTypes());
    EXPECT_EQ(call(Modify::handleSpareType, {model->arrayA}, {{"sparetype", "dedicated"}, {"spares", "1I:1:3"}}), "");
    EXPECT_EQ(routineCalls(), (std::vector<RoutineCall>{
                                  {"addSpares", "", {}, true, false, {{"sparetype", "dedicated"}, {"spares", "1I:1:3"}}}}));
    EXPECT_TRUE(performs.empty());
}

// A removal that fails ends the setting: the type is not changed after it.
TEST_F(SpareSettings, AFailedRemovalOfASharedSpareSendsNoTypeChange)
{
    // Leaving the remove routine uninstalled is what makes the removal fail here. Sending the type
    // anyway would change the array while sp2 still serves both arrays.
    makeDedicated(model->arrayA);
    offer(model->arrayA, SPARE_OPERATION, spareTypes());
    EXPECT_EQ(call(Modify::handleSpareType, {model->arrayA}, {{"sparetype", "autoreplace"}}, true),
              "\nError: Internal error: \"remove\" is not installed.\n\n");
    EXPECT_TRUE(performs.empty());
}

TEST_F(SpareSettings, SpareTypeRefusals)
{
    const struct {
        const char* name;
        DevicePtr target;
        const char* type;
        bool offered;
        bool withSpares;
        std::string output;
    } cases[] = {
        {"not an array", model->ld1, "dedicated", true, true, NOT_AN_ARRAY},
        {"operation missing", model->arrayA, "dedicated", false, true, UNSUPPORTED},
        {"unknown type", model->arrayA, "roaming", true, true,
         "\nError: \"sparetype=roaming\" is not a valid option for array A\n" + SPARE_TYPE_OPTIONS + "\n"},
        {"no spares", addArray(model->c1, "C", 2, "C"), "dedicated", true, false, "\nError: No spares found on array C\n\n"},
    };
    // An offer on array A lasts into later passes, so the case with the operation missing has to
    // run before the unknown type, which offers it. The logical drive gets the offer too, so its
    // refusal comes from the kind of target alone.
    for (const auto& c : cases) {
        if (c.offered) {
            offer(c.target, SPARE_OPERATION, spareTypes());
        }
        const std::string output = call(Modify::handleSpareType, {c.target}, {{"sparetype", c.type}});
        EXPECT_EQ(output, c.output) << c.name;
        EXPECT_TRUE(performs.empty()) << c.name;
    }
}

TEST_F(SpareSettings, SpareTypeQueryListsTheTypes)
{
    offer(model->arrayA, SPARE_OPERATION, spareTypes());
    EXPECT_EQ(call(Modify::handleSpareType, {model->arrayA}, {{"sparetype", "?"}}), SPARE_TYPE_OPTIONS + "\n");
    EXPECT_TRUE(performs.empty());
    // A query is an answer and not a failure, so the error code must stay at zero.
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

// Uses the plain model without the extra spares, since the activation mode belongs to the
// controller and not to an array or its drives.
class SpareActivationMode : public ModifyFixture {
protected:
    void predictiveOn(const DevicePtr& controller)
    {
        // Marks predictive as the controller's current mode. Without this attribute the query
        // reports failure as current.
        controller->PublishPrivateAttribute(Core::PrivateAttribute(
            Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
            Common::Any(Common::string(Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))));
    }
};

TEST_F(SpareActivationMode, QueryMarksTheCurrentMode)
{
    const std::string failureCurrent =
        "\nAvailable options are:\n   failure (current value) (default value)\n   predictive\n\n";
    // The query works although no operation is offered, ignores the unrelated raid option, and
    // also answers for an array, which is refused as a target when a mode is set.
    EXPECT_EQ(call(Modify::handleSpareActivationMode, {model->c1}, {{"spareactivationmode", "?"}, {"raid", "5"}}),
              failureCurrent);
    EXPECT_EQ(call(Modify::handleSpareActivationMode, {model->arrayA}, {{"spareactivationmode", "?"}}), failureCurrent);
    predictiveOn(model->c1);
    EXPECT_EQ(call(Modify::handleSpareActivationMode, {model->c1}, {{"spareactivationmode", "?"}}),
              "\nAvailable options are:\n   failure (default value)\n   predictive (current value)\n\n");
    EXPECT_EQ(CError::m_nErrorCode, 0);
}

TEST_F(SpareActivationMode, EitherModeNeedsForcedAndIsSetOnEveryController)
{
    const CapabilityPtr modes = capabilityTree({choices(
        Controller::ATTR_NAME_SPARE_MODE,
        {{"ATTR_VALUE_SPARE_MODE_LEGACY", true, true}, {"ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD"}})});
    // The second controller gets an array and a logical drive because one without logical drives
    // is refused before any mode is sent.
    const ControllerNode c2 = addLocalController(root, "c2", "2", "P2");
    const DevicePtr arrayC = addArray(c2, "C", 0, "A");
    addLogicalDrive(arrayC, "ld3", 0, "600508B1001C0003");
    offer(model->c1, SPARE_MODE_OPERATION, modes);
    offer(c2, SPARE_MODE_OPERATION, modes);
    const struct {
        const char* value;
        const char* sent;
    } cases[] = {{"predictive", "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD"},
                 {"failure", "ATTR_VALUE_SPARE_MODE_LEGACY"}};
    for (const auto& c : cases) {
        // Two controllers give one refusal for the whole command, unlike sparetype, which refuses
        // once for each shared spare. The mode failure needs forced as well, although it is marked
        // as current.
        EXPECT_EQ(call(Modify::handleSpareActivationMode, {model->c1, c2}, {{"spareactivationmode", c.value}}),
                  FORCED_REFUSAL)
            << c.value;
        // On the second pass this also shows that the two operations of the first pass are gone
        // from the log.
        EXPECT_TRUE(performs.empty()) << c.value;
        EXPECT_EQ(call(Modify::handleSpareActivationMode, {model->c1, c2}, {{"spareactivationmode", c.value}}, true), "")
            << c.value;
        EXPECT_EQ(performs, (PerformLog{performed("c1", SPARE_MODE_OPERATION, {{Controller::ATTR_NAME_SPARE_MODE, c.sent}}),
                                        performed("c2", SPARE_MODE_OPERATION, {{Controller::ATTR_NAME_SPARE_MODE, c.sent}})}))
            << c.value;
    }
}

TEST_F(SpareActivationMode, Refusals)
{
    const ControllerNode empty = addLocalController(root, "c2", "2", "P2");
    // Offered without any capability tree, so the operation exists but has no values to list. That
    // is why the unknown mode ends in a message that no options are available.
    offer(model->c1, SPARE_MODE_OPERATION);
    const struct {
        const char* name;
        DevicePtr target;
        const char* value;
        std::string output;
    } cases[] = {
        {"controller without logical drives", empty, "predictive", "\n"
                                                                   "Error: The specified device does not have any logical drives.\n"
                                                                   "\n"},
        {"array with logical drives", model->arrayA, "predictive", NOT_A_CONTROLLER},
        {"unknown mode", model->c1, "sometimes",
         "\n"
         "Error: \"spareactivationmode=sometimes\" is not a valid option for Vantis Tuvell \n"
         "       in Slot 1\n\n   There are no options currently available.\n\n"},
    };
    for (const auto& c : cases) {
        // Forced is given throughout, so the refusal for a missing forced cannot hide the one
        // under test.
        EXPECT_EQ(call(Modify::handleSpareActivationMode, {c.target}, {{"spareactivationmode", c.value}}, true), c.output)
            << c.name;
        EXPECT_TRUE(performs.empty()) << c.name;
    }
}

} // namespace
