/*
 * Runs add command lines against array A and compares both the printed answer and the log of
 * performed operations. A test first offers the operation on the device that should carry it, then
 * runs one command after another, changing published attributes, capability or status in between.
 * The expected log entries come from expanding for drives and sparing for spares, and each
 * comparison covers the whole log of the latest command. Refusals are also checked for the error
 * code 1 and an empty log.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/DriveReadNames.h"
#include "interface/PresentationModNames.h"
#include "interface/ShowViewNames.h"
#include "tests/stovane/cli/arrays/ArrayCommandFixture.h"

// add drives=... and add spares=..., run through the shell on the model.
namespace {

using namespace ArrayCommandTest;
constexpr const char* EXPAND_OPERATION = ConfigArray::OPERATION_WRITE_EXPAND_ARRAY;
constexpr const char* EXPAND_TYPE = ConfigArray::ATTR_NAME_EXPAND_TYPE;
constexpr const char* SPARE_OPERATION = ConfigArray::OPERATION_WRITE_MANAGE_SPARE_DRIVE;
constexpr const char* SPARE_MODE_OPERATION = Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_SPARE_MODE;
constexpr const char* REBUILD_MODE = ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE;
constexpr const char* DEDICATED = ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED;

class AddCommand : public ArrayCommandFixture {
protected:
    // The expansion type comes first, followed by one unique id per drive in the order given. The
    // target is array A even when the command names a logical drive.
    Perform expanding(const char* type, const std::vector<DevicePtr>& drives) const
    {
        std::vector<std::pair<std::string, std::string>> arguments{{EXPAND_TYPE, type}};
        for (const DevicePtr& drive : drives) {
            arguments.push_back({UNIQUE_ID, idOf(drive)});
        }
        return performed("A", EXPAND_OPERATION, arguments);
    }

    // The ids are the whole spare list handed to the operation, not just the added drives, so a
    // test must name the spares that are kept as well.
    Perform sparing(const char* mode, const std::vector<DevicePtr>& spares) const
    {
        std::vector<std::pair<std::string, std::string>> arguments{{REBUILD_MODE, mode}};
        for (const DevicePtr& spare : spares) {
            arguments.push_back({UNIQUE_ID, idOf(spare)});
        }
        return performed("A", SPARE_OPERATION, arguments);
    }
};

TEST_F(AddCommand, ExpandsTheArrayOntoTheDrivesGiven)
{
    StandInOperation& expand = offer(model->arrayA, EXPAND_OPERATION);
    EXPECT_EQ(run("controller slot=1 array A add drives=1I:1:3-1I:1:4"), "");
    EXPECT_EQ(performs, PerformLog{expanding(ConfigArray::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, {model->u1, u2})});
    // The logical drive leads to its array, so the expansion is still logged on A.
    // modifyparitygroups=yes picks the parity group type in place of the original one.
    EXPECT_EQ(run("controller slot=1 logicaldrive 2 add drives=1I:1:3 modifyparitygroups=yes"), "");
    EXPECT_EQ(performs, PerformLog{expanding(ConfigArray::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS, {model->u1})});
    // Unequal marketing sizes, 1000000 against 2000000 blocks, make the command ask for forced
    // before it performs anything. With forced the arguments are the same as for equal drives.
    publish(*model->u1, Interface::PresentationMod::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS, "1000000");
    publish(*u2, Interface::PresentationMod::PhysicalDrive::ATTR_NAME_MARKETING_BLOCKS, "2000000");
    EXPECT_EQ(run("controller slot=1 array A add drives=1I:1:3,1I:1:4"), FORCED_REFUSAL);
    EXPECT_TRUE(performs.empty());
    EXPECT_EQ(run("controller slot=1 array A add drives=1I:1:3,1I:1:4 forced"), "");
    EXPECT_EQ(performs, PerformLog{expanding(ConfigArray::ATTR_VALUE_EXPAND_TYPE_ORIGINAL, {model->u1, u2})});
    // A failing operation has already been performed, so this shows in the answer and not as a
    // missing log entry.
    expand.status = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(run("controller slot=1 array A add drives=1I:1:3"), INCOMPLETE);
}

TEST_F(AddCommand, RefusesAnExpansionItCannotMake)
{
    // Array A offers the expansion, so its refusals come from the command line. Array B offers
    // none, which is why the last row ends as unsupported.
    StandInOperation& expand = offer(model->arrayA, EXPAND_OPERATION);
    // The rows cover the target, the drive list and leftover parameters in turn. For example,
    // "array all" matches both A and B and is too many, 1I:1:9 names no drive of the model, and
    // 1I:1:4-1I:1:3 runs downwards.
    const Answer answers[] = {
        {"controller slot=1 add drives=1I:1:3", NOT_ARRAY_OR_LOGICAL_DRIVE},
        {"controller slot=1 array all add drives=1I:1:3",
         "\n"
         "Error: You cannot add drives to more than one logicaldrive or array.\n"
         "\n"},
        {"controller slot=1 array A add drives=1I:1:9", "\n"
                                                        "Error: Cannot create array. Cannot add physical drive 1I:1:9\n"
                                                        "\n"},
        {"controller slot=1 array A add drives=1I:1:3,1I:1:3", "\nError: There cannot be duplicate drives specified.\n\n"},
        {"controller slot=1 array A add drives=1I:1:3 size=max",
         syntaxReport("controller slot=1 array A add drives=1I:1:3 size=max", "size")},
        {"controller slot=1 array A add drives=1I:1:3 modifyparitygroups=maybe",
         "\n"
         "Error: \"modifyparitygroups=maybe\" is not a valid option for array A.\n"
         "\n"},
        {"controller slot=1 array A add drives=1I:1:4-1I:1:3",
         "\n"
         "Error: The following drive range must be specified in ascending order:\n"
         "       1I:1:4-1I:1:3\n"
         "\n"},
        {"controller slot=1 array B add drives=1I:1:3", UNSUPPORTED},
    };
    for (const Answer& answer : answers) {
        EXPECT_EQ(run(answer.command), answer.output) << answer.command;
        EXPECT_EQ(CError::getErrorCode(), 1) << answer.command;
        EXPECT_TRUE(performs.empty()) << answer.command;
        // The operation object outlives the command, so a refused command must leave no argument
        // on it that the next one would send along.
        EXPECT_EQ(expand.BeginArgument(), expand.EndArgument()) << answer.command;
    }
    // With only the original type on offer, "yes" is refused and "?" lists just "no". The words
    // offered therefore follow the capability and are not a fixed pair.
    expand.capability = capabilityTree({choices(EXPAND_TYPE, {{ConfigArray::ATTR_VALUE_EXPAND_TYPE_ORIGINAL}})});
    EXPECT_EQ(run("controller slot=1 array A add drives=1I:1:3 modifyparitygroups=yes"),
              "\n"
              "Error: \"modifyparitygroups=yes\" is not a valid option for array A.\n"
              "\n");
    EXPECT_EQ(run("controller slot=1 array A add drives=1I:1:3 modifyparitygroups=?"),
              "\nAvailable options are:\n   no\n\n");
    EXPECT_TRUE(performs.empty());
}

TEST_F(AddCommand, AddsSparesKeepingThoseOfTheSameType)
{
    // The array's present mode is dedicated. An add without sparetype keeps that mode, so sp1 and
    // sp2 stay in the list and u1 is appended.
    publish(*model->arrayA, REBUILD_MODE, DEDICATED);
    StandInOperation& spares = offer(model->arrayA, SPARE_OPERATION);
    EXPECT_EQ(run("controller slot=1 array A add spares=1I:1:3"), "");
    EXPECT_EQ(performs, PerformLog{sparing(DEDICATED, {sp1, sp2, model->u1})});
    // autoreplace asks for the roaming mode, which differs from the dedicated one, so the two old
    // spares are dropped and u1 stands alone.
    EXPECT_EQ(run("controller slot=1 logicaldrive 1 add spares=1I:1:3 sparetype=autoreplace"), "");
    EXPECT_EQ(performs, PerformLog{sparing(ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING, {model->u1})});
    // Called directly with these flags, the handler leaves sp1 and sp2 out although the mode is
    // still dedicated: the list given replaces the old one instead of joining it.
    EXPECT_EQ(callHandler([](StorageCLI& cli) { Arrays::addSpares(cli, true, false); }, model->arrayA,
                          {{"spares", "1I:1:3"}}, "modify spares=1I:1:3"),
              "");
    EXPECT_EQ(performs, PerformLog{sparing(DEDICATED, {model->u1})});
    spares.status = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(run("controller slot=1 array A add spares=1I:1:3"), INCOMPLETE);
}

TEST_F(AddCommand, RefusesSparesItCannotAdd)
{
    offer(model->arrayA, SPARE_OPERATION);
    // The command line word for the roaming mode is autoreplace, so "roaming" itself is refused. A
    // drives parameter beside spares is left over and gets the syntax report, and an activation
    // mode needs forced.
    const Answer answers[] = {
        {"controller slot=1 add spares=1I:1:3", NOT_ARRAY_OR_LOGICAL_DRIVE},
        {"controller slot=1 array A add spares=1I:1:9", "\n"
                                                        "Error: Cannot create array. Cannot add physical drive 1I:1:9\n"
                                                        "\n"},
        {"controller slot=1 array A add spares=1I:1:3 sparetype=roaming",
         "\n"
         "Error: \"sparetype=roaming\" is not a valid option for array A.\n"
         "\n"},
        {"controller slot=1 array A add spares=1I:1:3 drives=1I:1:4",
         syntaxReport("controller slot=1 array A add spares=1I:1:3 drives=1I:1:4", "drives")},
        {"controller slot=1 array B add spares=1I:1:3", UNSUPPORTED},
        {"controller slot=1 array A add spares=1I:1:3 spareactivationmode=predictive", FORCED_REFUSAL},
    };
    for (const Answer& answer : answers) {
        EXPECT_EQ(run(answer.command), answer.output) << answer.command;
        EXPECT_EQ(CError::getErrorCode(), 1) << answer.command;
        EXPECT_TRUE(performs.empty()) << answer.command;
    }
    // A failed spare already in the array is enough to ask for forced, though the drive being
    // added is sound. It is published after the loop so that the rows above do not meet it.
    publish(*sp1, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_FAILED);
    EXPECT_EQ(run("controller slot=1 array A add spares=1I:1:3"), FORCED_REFUSAL);
    EXPECT_TRUE(performs.empty());
}

TEST_F(AddCommand, SetsTheActivationModeOnceTheSparesAreIn)
{
    offer(model->arrayA, SPARE_OPERATION);
    // The activation mode belongs to the controller and the spares to the array, so each device
    // has to offer its own operation.
    offer(model->c1, SPARE_MODE_OPERATION);
    EXPECT_EQ(run("controller slot=1 array A add spares=1I:1:3 spareactivationmode=predictive sparetype=autoreplace forced"),
              "");
    // The spares must be logged before the mode change. The extra parentheses keep the macro from
    // splitting its argument at the comma between the two entries.
    EXPECT_EQ(performs,
              (PerformLog{sparing(ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING, {model->u1}),
                          performed("c1", SPARE_MODE_OPERATION,
                                    {{Interface::StorageMod::ArrayController::ATTR_NAME_SPARE_MODE,
                                      "ATTR_VALUE_SPARE_MODE_PREDICTIVE_SPARE_REBUILD"}})}));
}

} // namespace
