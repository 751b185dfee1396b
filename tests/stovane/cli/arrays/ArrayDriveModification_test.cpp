/*
 * Checks how the number of drives named decides which operation array A performs. Fewer than its
 * two data drives lead to a shrink and more to an expansion, while an equal number leads to a
 * move, or to a replacement when the move is not offered or fails. Each test offers just the
 * operations its path needs and then compares the text and the log. The candidate drives come from
 * capability trees built by offerMove and offerReplace, and the expected entries from withDrives
 * and replacing.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/stovane/cli/arrays/ArrayCommandFixture.h"
#include "support/RefusalTexts.h"

// modify drives=/drivetype= on array A, run through the shell: the shrink and expansion
// hand-overs, the "?" listings, the move and its fall-back to a replacement.
namespace {

using namespace ArrayCommandTest;
namespace Capability = Interface::MAVEMod::Capability;
constexpr const char* MOVE_OPERATION = ConfigArray::OPERATION_WRITE_MOVE_ARRAY;
constexpr const char* REPLACE_OPERATION = ConfigArray::OPERATION_WRITE_REPLACE_ARRAY;
constexpr const char* SHRINK_OPERATION = ConfigArray::OPERATION_WRITE_SHRINK_ARRAY;
constexpr const char* EXPAND_OPERATION = ConfigArray::OPERATION_WRITE_EXPAND_ARRAY;
constexpr const char* SPARE_OPERATION = ConfigArray::OPERATION_WRITE_MANAGE_SPARE_DRIVE;
constexpr const char* FAILURE = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;
// The listing printed while no replacement is offered, framed by blank lines. Once one is offered,
// the same option appears without that frame.
const std::string SAS_TYPES = "\nAvailable options are:\n   sas\n\n";

// Builds the capability trees for the move and the replacement, which differ in depth, and the log
// entries that belong to them.
class ArrayDriveModification : public ArrayCommandFixture {
protected:
    // The move candidates as the move operation lists them, the first marked as current.
    StandInOperation& offerMove(const std::vector<DevicePtr>& drives)
    {
        // The drives sit directly below the root, with no type to choose first, and at least two
        // of them are needed.
        CapabilityPtr candidates = driveCapability(drives, {{Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, "2"}});
        // An empty list has no first child to mark, and reading one would go past the end. The
        // mark alone makes a drive "current" in the listing, so u1 can carry it although it is
        // unassigned.
        if (!drives.empty()) {
            (*candidates->BeginCapability())
                ->PublishAttribute(Core::Attribute(Capability::ATTR_NAME_CURRENT_VALUE,
                                                   Core::AttributeValue(Capability::ATTR_VALUE_CURRENT_VALUE_TRUE)));
        }
        return offer(model->arrayA, MOVE_OPERATION, capabilityTree({candidates}));
    }

    // A replacement by new SAS drives needs `count` of the drives given.
    StandInOperation& offerReplace(const std::vector<DevicePtr>& drives, const std::string& count)
    {
        // The drives hang below the SAS interface, which itself hangs below the replace type. A
        // path from the root thus settles type, interface and drives in turn.
        const CapabilityPtr sasDrives = capabilityNode({{Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS}},
                                                       {driveCapability(drives, {{Capability::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, count}})});
        const CapabilityPtr interfaces =
            capabilityNode({{Capability::ATTR_NAME_ATTRIBUTE_NAME, Drive::ATTR_NAME_INTERFACE}}, {sasDrives});
        // A new array is the one replace type on offer, so the command has no other branch to
        // take.
        return offer(model->arrayA, REPLACE_OPERATION,
                     capabilityTree({choices(ConfigArray::ATTR_NAME_REPLACE_TYPE,
                                             {{ConfigArray::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY}}, {{interfaces}})}));
    }

    // Suits the move, which takes the drive ids alone and has no type argument.
    Perform withDrives(const char* operation, const std::vector<DevicePtr>& drives) const
    {
        std::vector<std::pair<std::string, std::string>> arguments;
        for (const DevicePtr& drive : drives) {
            arguments.push_back({UNIQUE_ID, idOf(drive)});
        }
        return performed("A", operation, arguments);
    }

    Perform replacing(const DevicePtr& first, const DevicePtr& second) const
    {
        // The interface stands between the two drive ids and the replace type comes last. Keep
        // this order, as it is the one the expected entry is compared in.
        return performed("A", REPLACE_OPERATION,
                         {{UNIQUE_ID, idOf(first)},
                          {Drive::ATTR_NAME_INTERFACE, Drive::ATTR_VALUE_INTERFACE_SAS},
                          {UNIQUE_ID, idOf(second)},
                          {ConfigArray::ATTR_NAME_REPLACE_TYPE, ConfigArray::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY}});
    }
};

TEST_F(ArrayDriveModification, FewerDrivesShrinkTheArrayByTheDrivesNotNamed)
{
    // The shrink offers 1I:1:2 alone and wants exactly one drive, since the increment, maximum and
    // minimum are all 1.
    offer(model->arrayA, SHRINK_OPERATION,
          capabilityTree({choices(ConfigArray::ATTR_NAME_SHRINK_TYPE, {{ConfigArray::ATTR_VALUE_SHRINK_TYPE_ORIGINAL}},
                                  {{driveCapability({model->a2}, countRules("1", "1", "1"))}})}));
    // The array holds 1I:1:1 and 1I:1:2. Naming the first as the one to keep leaves the second to
    // be removed.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:1"), "");
    EXPECT_EQ(performs, (PerformLog{performed("A", SHRINK_OPERATION,
                                              {{ConfigArray::ATTR_NAME_SHRINK_TYPE, ConfigArray::ATTR_VALUE_SHRINK_TYPE_ORIGINAL},
                                               {UNIQUE_ID, idOf(model->a2)}})}));
    // A drive not of the array names none to keep: both are handed to the shrink, which
    // takes only those it offers.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3"),
              TestSupport::NOT_REMOVED);
    // The refused 1I:1:1 shows only in the text. 1I:1:2 still makes up the required count of one,
    // so the shrink goes ahead.
    EXPECT_EQ(performs, (PerformLog{performed("A", SHRINK_OPERATION,
                                              {{ConfigArray::ATTR_NAME_SHRINK_TYPE, ConfigArray::ATTR_VALUE_SHRINK_TYPE_ORIGINAL},
                                               {UNIQUE_ID, idOf(model->a2)}})}));
}

TEST_F(ArrayDriveModification, MoreDrivesExpandTheArrayByTheDrivesNotCurrent)
{
    offer(model->arrayA, EXPAND_OPERATION);
    // Three names against two data drives make this an expansion, even though 1I:1:2 is not among
    // them. 1I:1:1 is already in the array and is filtered out, so just u1 and u2 are handed over.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:1,1I:1:3,1I:1:4 modifyparitygroups=yes"), "");
    EXPECT_EQ(performs, (PerformLog{performed("A", EXPAND_OPERATION,
                                              {{ConfigArray::ATTR_NAME_EXPAND_TYPE,
                                                ConfigArray::ATTR_VALUE_EXPAND_TYPE_ADD_PARITY_GROUPS},
                                               {UNIQUE_ID, idOf(model->u1)},
                                               {UNIQUE_ID, idOf(u2)}})}));
    // The expansion does not take spares, so the parameter is left over and stops the command. The
    // move accepts the same parameter.
    const std::string command = "controller slot=1 array A modify drives=1I:1:1,1I:1:2,1I:1:3 spares=2I:2:1";
    EXPECT_EQ(run(command), syntaxReport(command, "spares"));
    EXPECT_TRUE(performs.empty());
}

TEST_F(ArrayDriveModification, AnswersTheQueries)
{
    // These queries are answered with no operation offered at all.
    const Answer withoutOperations[] = {
        {"controller slot=1 array A modify drives=?", "Available options are:\n"},
        {"controller slot=1 array A modify drivetype=?", SAS_TYPES},
        {"controller slot=1 array A modify drivetype=floppy", "Invalid drive type specified.\n" + SAS_TYPES},
        {"controller slot=1 array A modify drives=1I:1:1 drivetype=?", SAS_TYPES},
    };
    for (const Answer& answer : withoutOperations) {
        EXPECT_EQ(run(answer.command), answer.output) << answer.command;
        // Even the unknown type "floppy" is treated as a question: it gets a message and the list
        // of types, but no error code.
        EXPECT_EQ(CError::getErrorCode(), 0) << answer.command;
    }
    offerMove({model->u1, u2});
    EXPECT_EQ(run("controller slot=1 array A modify drives=?"),
              "Available options are:\n   physicaldrive 1I:1:3 (current value)\n   physicaldrive 1I:1:4\n");
    // The move's tree says nothing about interfaces, so offering it does not change this answer.
    EXPECT_EQ(run("controller slot=1 array A modify drivetype=?"), SAS_TYPES);
    offerReplace({model->u1, u2}, "2");
    EXPECT_EQ(run("controller slot=1 array A modify drivetype=?"), "Available options are:\n   sas\n");
    // The "(current value)" mark shows that the drives listed come from the move, as offerReplace
    // marks none.
    EXPECT_EQ(run("controller slot=1 array A modify drivetype=sas drives=?"),
              "Available options are:\n   physicaldrive 1I:1:3 (current value)\n   physicaldrive 1I:1:4\n");
    EXPECT_TRUE(performs.empty());
}

TEST_F(ArrayDriveModification, MovesOntoTheOfferedDrives)
{
    // The array's own drives are among the candidates too, so that naming them gets as far as the
    // comparison with the present layout.
    StandInOperation& move = offerMove({model->u1, u2, model->a1, model->a2});
    offer(model->arrayA, SPARE_OPERATION);
    // Array A has two spares and the command does not say what becomes of them, so it asks for
    // forced.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:4"), FORCED_REFUSAL);
    EXPECT_TRUE(performs.empty());
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:4 forced"), "");
    EXPECT_EQ(performs, PerformLog{withDrives(MOVE_OPERATION, {model->u1, u2})});
    // The array's own drives, named in reverse, count as no change: the order of the names does
    // not matter for this comparison.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:2,1I:1:1 forced"),
              "No changes to the current array configuration have been made.\n");
    EXPECT_TRUE(performs.empty());
    // Nothing set for the move that was not made stays on it for the next command.
    EXPECT_EQ(move.BeginArgument(), move.EndArgument());
    // The move is performed first and the spare list set after it. That list holds sp1 alone, in
    // the dedicated mode, so sp2 is not carried over.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:4 spares=2I:2:1 forced"), "");
    EXPECT_EQ(performs, (PerformLog{withDrives(MOVE_OPERATION, {model->u1, u2}),
                                    performed("A", SPARE_OPERATION,
                                              {{ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE,
                                                ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
                                               {UNIQUE_ID, idOf(sp1)}})}));
    // With "none" there is no second step, although the spare operation is on offer.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:4 spares=none forced"), "");
    EXPECT_EQ(performs, PerformLog{withDrives(MOVE_OPERATION, {model->u1, u2})});
    // forced does not excuse a leftover parameter. It is found before the move is performed.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:4 forced size=max"),
              syntaxReport("controller slot=1 array A modify drives=1I:1:3,1I:1:4 forced size=max", "size"));
    EXPECT_TRUE(performs.empty());
}

TEST_F(ArrayDriveModification, AFailedMoveFallsBackToAReplacement)
{
    // The move is offered and accepted by the command but reports failure when performed, which is
    // what opens the way to the replacement.
    offerMove({model->u1, u2}).status = FAILURE;
    offerReplace({model->u1, u2}, "2");
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:4 forced"), "");
    // The failed move stays in the log, since an attempt is recorded whatever its result. The
    // replacement follows with the same two drives.
    EXPECT_EQ(performs, (PerformLog{withDrives(MOVE_OPERATION, {model->u1, u2}), replacing(model->u1, u2)}));
}

TEST_F(ArrayDriveModification, TheSparesOfAReplacementAreAddedOnce)
{
    offerReplace({model->u1, u2}, "2");
    offer(model->arrayA, SPARE_OPERATION);
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:4 spares=2I:2:1 forced"), "");
    // The whole log is compared, so a second spare entry after the replacement would fail here.
    EXPECT_EQ(performs, (PerformLog{replacing(model->u1, u2),
                                    performed("A", SPARE_OPERATION,
                                              {{ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE,
                                                ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_DEDICATED},
                                               {UNIQUE_ID, idOf(sp1)}})}));
    EXPECT_EQ(CError::getErrorCode(), 0);
}

TEST_F(ArrayDriveModification, WithoutAMoveTheDrivesAreReplaced)
{
    StandInOperation& replace = offerReplace({model->u1, u2}, "2");
    // The move's question about the spares is asked before the move is found missing.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:4,1I:1:3"), FORCED_REFUSAL);
    EXPECT_TRUE(performs.empty());
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:4,1I:1:3 forced"), "");
    // The drives keep the order of the command line: 1I:1:4 comes before 1I:1:3, so u2 is the
    // first drive of the entry.
    EXPECT_EQ(performs, PerformLog{replacing(u2, model->u1)});
    // No further operation is left to fall back on, so a failed replacement ends in an error that
    // repeats the drive list as typed.
    replace.status = FAILURE;
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:4 forced"),
              "\nError: Invalid drive(s) specified: 1I:1:3,1I:1:4\n\n");
    EXPECT_EQ(CError::getErrorCode(), 1);
}

TEST_F(ArrayDriveModification, AReplacementRefusesDrivesItDoesNotOffer)
{
    // Just one drive is offered where two are needed. The drive that is not offered is reported
    // first, before the number is judged.
    StandInOperation& replace = offerReplace({model->u1}, "2");
    // 1I:1:5 exists but is a data drive of array B. It is answered like a query, with the drives
    // on offer and the error code 0.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:5 forced"),
              "Invalid drive specified: 1I:1:5\n\nAvailable options are:\n   physicaldrive 1I:1:3\n");
    EXPECT_EQ(CError::getErrorCode(), 0);
    EXPECT_TRUE(performs.empty());
    EXPECT_EQ(replace.BeginArgument(), replace.EndArgument());
    // The tree now offers both drives but asks for three, so the two named below are each valid
    // and still too few.
    replace.capability = offerReplace({model->u1, u2}, "3").capability;
    // Array B has one data drive, so one name calls for a move or a replacement, and it offers
    // neither.
    EXPECT_EQ(run("controller slot=1 array B modify drives=1I:1:3 forced"), UNSUPPORTED);
    // Two reports follow each other: the check of the number gives the first, and the replacement
    // that did not come about gives the second.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:4 forced"),
              "\n"
              "Error: Invalid number of drives specified. There must be 3 drives specified.\n"
              "\n"
                  "\nError: Invalid drive(s) specified: 1I:1:3,1I:1:4\n\n");
    EXPECT_TRUE(performs.empty());
}

TEST_F(ArrayDriveModification, ADriveListThatIsNotWhollyFoundPerformsNothing)
{
    offerMove({model->u1, u2});
    // Both names stand for u1. The count of two would suit the move and forced is given, so the
    // repetition alone stops the command.
    EXPECT_EQ(run("controller slot=1 array A modify drives=1I:1:3,1I:1:3 forced"),
              "\nError: There cannot be duplicate drives specified.\n\n");
    EXPECT_TRUE(performs.empty());
}

} // namespace
