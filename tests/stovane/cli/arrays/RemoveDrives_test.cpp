/*
 * Checks which drives the remove command hands to the shrink operation of array A, under which
 * shrink type, and what it prints when drives or parameters are turned down. SetUp offers the
 * operation and keeps a pointer to it, so a test can swap its capability or status between
 * commands and look for arguments left behind. Shell commands cover the whole path, while the
 * handler and its checks of drive count and spare size are also called directly with inputs set by
 * hand.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/stovane/cli/arrays/ArrayCommandFixture.h"
#include "support/RefusalTexts.h"

// remove drives=...: the shrink of array A through its shrink operation, which offers the
// original shrink for 1I:1:2 alone and the parity-group shrink for both data drives.
namespace {

using namespace ArrayCommandTest;
constexpr const char* SHRINK_OPERATION = ConfigArray::OPERATION_WRITE_SHRINK_ARRAY;
constexpr const char* SHRINK_TYPE = ConfigArray::ATTR_NAME_SHRINK_TYPE;
constexpr const char* ORIGINAL = ConfigArray::ATTR_VALUE_SHRINK_TYPE_ORIGINAL;
constexpr const char* PARITY_GROUPS = ConfigArray::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS;
const std::string USAGE = TestSupport::REMOVE_USAGE;
using TestSupport::NOT_REMOVED;
// The shrink types as "?" lists them: display texts of the values, in small letters.
const std::string SHRINK_OPTIONS = "\nAvailable options are:\n   original\n   remove parity groups\n\n";

// Holds the offered shrink and builds both its capability tree and the log entries expected from
// it.
class RemoveDrives : public ArrayCommandFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to come first: offer needs the model's array A, and the commands and
        // spares are put in place there.
        ArrayCommandFixture::SetUp();
        shrink = &offer(model->arrayA, SHRINK_OPERATION, shrinkTree(countRules("1", "1", "1")));
    }

    // The two lists of children match the two types by position. Only the counts of the original
    // type vary. The parity group type takes 0 to 2 drives, as countRules expects the increment,
    // then the maximum, then the minimum.
    CapabilityPtr shrinkTree(const std::vector<std::pair<std::string, std::string>>& originalCounts)
    {
        return capabilityTree({choices(SHRINK_TYPE, {{ORIGINAL}, {PARITY_GROUPS}},
                                       {{driveCapability({model->a2}, originalCounts)},
                                        {driveCapability({model->a1, model->a2}, countRules("1", "2", "0"))}})});
    }

    // An empty drive list is allowed and gives an entry with the shrink type alone.
    Perform shrinking(const char* type, const std::vector<DevicePtr>& drives) const
    {
        std::vector<std::pair<std::string, std::string>> arguments{{SHRINK_TYPE, type}};
        for (const DevicePtr& drive : drives) {
            arguments.push_back({UNIQUE_ID, idOf(drive)});
        }
        return performed("A", SHRINK_OPERATION, arguments);
    }

    // Set by SetUp. Changes made through it apply to the commands that a test runs afterwards.
    StandInOperation* shrink = nullptr;
};

TEST_F(RemoveDrives, ShrinksByTheOfferedDrivesOfTheChosenKind)
{
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:2"), "");
    EXPECT_EQ(performs, PerformLog{shrinking(ORIGINAL, {model->a2})});
    // The lower-case "1i" still finds the drive, and "no" selects the same original type as
    // leaving the parameter out.
    EXPECT_EQ(run("controller slot=1 array A remove drives=1i:1:2 modifyparitygroups=no forced"), "");
    EXPECT_EQ(performs, PerformLog{shrinking(ORIGINAL, {model->a2})});
    // Without a data drive left every spare is too small, so this needs forced.
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:1,1I:1:2 modifyparitygroups=yes forced"), "");
    // "yes" selects the parity group type, the one that offers 1I:1:1 and accepts two drives.
    EXPECT_EQ(performs, PerformLog{shrinking(PARITY_GROUPS, {model->a1, model->a2})});
    EXPECT_EQ(CError::getErrorCode(), 0);
}

TEST_F(RemoveDrives, RefusesWithoutPerforming)
{
    const std::string NO_OPTIONS = "\n   There are no options currently available.\n\n";
    // "Yes" is not taken for "yes", so it gets the options just as "?" does. 1I:1:1 is turned down
    // and leaves 0 drives, below the minimum of 1, hence two messages. 1I:1:2 named twice counts
    // as 2, above the maximum of 1. Unlike add, remove does not accept a logical drive as its
    // target.
    const Answer answers[] = {
        {"controller slot=1 array A remove drives=1I:1:2 modifyparitygroups=?", SHRINK_OPTIONS + NOT_REMOVED},
        {"controller slot=1 array A remove drives=1I:1:2 modifyparitygroups=Yes", SHRINK_OPTIONS + NOT_REMOVED},
        {"controller slot=1 array A remove drives=1I:1:1",
         NOT_REMOVED + "\n"
                       "Error: To shrink this array please select at least 1 drive(s).\n"
                       "\n"},
        {"controller slot=1 array A remove drives=1I:1:2,1I:1:2",
         "\n"
         "Error: To shrink this array please select at most 1 drive(s).\n"
         "\n"},
        {"controller slot=1 logicaldrive 1 remove drives=1I:1:2", NOT_AN_ARRAY},
        {"controller slot=1 array A remove drives=1I:1:2 size=max",
         syntaxReport("controller slot=1 array A remove drives=1I:1:2 size=max", "size")},
        {"controller slot=1 array A remove drives=1I:1:3-1I:1:1",
         "\n"
         "Error: The following drive range must be specified in ascending order:\n"
         "       1I:1:3-1I:1:1\n"
         "\n"},
        {"controller slot=1 array B remove drives=1I:1:5", UNSUPPORTED},
    };
    for (const Answer& answer : answers) {
        EXPECT_EQ(run(answer.command), answer.output) << answer.command;
        EXPECT_EQ(CError::getErrorCode(), 1) << answer.command;
        EXPECT_TRUE(performs.empty()) << answer.command;
        // The shrink type and drives of a refused command must not stay on the operation, or the
        // next shrink would carry them.
        EXPECT_EQ(shrink->BeginArgument(), shrink->EndArgument()) << answer.command;
    }
    // With no shrink type to choose from, an unknown value reports that there are no options,
    // while "?" and a plain remove go straight to the message that the drives were not removed.
    shrink->capability = capabilityTree({});
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:2 modifyparitygroups=maybe"), NO_OPTIONS + NOT_REMOVED);
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:2 modifyparitygroups=?"), NOT_REMOVED);
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:2"), NOT_REMOVED);
    EXPECT_TRUE(performs.empty());
}

TEST_F(RemoveDrives, RejectedEntriesAreReportedAndTheRestIsShrunk)
{
    // The original type now takes 0 to 2 drives, so the number left after the rejections is no
    // longer a reason to stop.
    shrink->capability = shrinkTree(countRules("1", "2", "0"));
    // 1I:1:9 does not exist and 1I:1:1 is not offered for this type. Both share one message,
    // 1I:1:2 is still shrunk, and the error code stays 1.
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:9,1I:1:2,1I:1:1"), NOT_REMOVED);
    EXPECT_EQ(performs, PerformLog{shrinking(ORIGINAL, {model->a2})});
    EXPECT_EQ(CError::getErrorCode(), 1);
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:9"), NOT_REMOVED);
    // No drive was accepted, but 0 meets the minimum of 0, so the operation is performed with its
    // type alone.
    EXPECT_EQ(performs, PerformLog{shrinking(ORIGINAL, {})});
}

TEST_F(RemoveDrives, AnEmptyDriveListGetsTheUsageAndASecondListIsLeftOver)
{
    // The handler takes the first drive list only. The second remains among the parameters and is
    // reported as left over before anything is performed.
    const std::string command = "remove drives=1I:1:2 drives=1I:1:1";
    EXPECT_EQ(callHandler([](StorageCLI& cli) { Arrays::removeDrives(cli, false); }, model->arrayA,
                          {{"drives", "1I:1:2"}, {"drives", "1I:1:1"}}, command),
              syntaxReport(command, "drives"));
    EXPECT_EQ(callHandler([](StorageCLI& cli) { Arrays::removeDrives(cli, false); }, model->arrayA, {{"drives", ""}},
                          "remove drives="),
              USAGE);
    // The target is checked before the drive list, so a logical drive gets the array message and
    // not the usage.
    EXPECT_EQ(callHandler([](StorageCLI& cli) { Arrays::removeDrives(cli, false); }, model->ld1, {{"drives", ""}},
                          "remove drives="),
              NOT_AN_ARRAY);
    EXPECT_TRUE(performs.empty());
}

TEST_F(RemoveDrives, ASpareSmallerThanTheDrivesLeftNeedsForced)
{
    // Once 1I:1:2 is gone, the drive left has 2000000 blocks and the spares have 1000000, so they
    // could not stand in for it.
    publish(*model->a1, TOTAL_BLOCKS, "2000000");
    publish(*model->a2, TOTAL_BLOCKS, "2000000");
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:2"), FORCED_REFUSAL);
    EXPECT_TRUE(performs.empty());
    // The question about forced must also leave the operation clean for the command that follows.
    EXPECT_EQ(shrink->BeginArgument(), shrink->EndArgument());
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:2 forced"), "");
    EXPECT_EQ(performs, PerformLog{shrinking(ORIGINAL, {model->a2})});
    // The spares are still too small here, yet the number of drives is what gets reported: the
    // count is checked before forced is asked for.
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:1"),
              NOT_REMOVED + "\n"
                            "Error: To shrink this array please select at least 1 drive(s).\n"
                            "\n");
}

TEST_F(RemoveDrives, AFailedShrinkIsReported)
{
    // The shrink is performed and fails, which gives the incomplete message along with the error
    // code.
    shrink->status = Interface::MAVEMod::OperationReturn::ATTR_VALUE_STATUS_FAILURE;
    EXPECT_EQ(run("controller slot=1 array A remove drives=1I:1:2"), INCOMPLETE);
    EXPECT_EQ(CError::getErrorCode(), 1);
}

// The first three fields follow the parameter order of countRules, with the maximum before the
// minimum.
struct CountCase {
    std::string increment, maximum, minimum;
    std::uint16_t count;
    std::string message;  // empty when the rules hold
};

TEST_F(RemoveDrives, TheDriveCountRulesReportTheFirstThatFails)
{
    const std::string notAMultiple = "\n"
                                     "Error: To shrink this array the number of physical drives added must be a\n"
                                     "       multiple of 2.\n"
                                     "\n";
    // The multiple is tested first, then the maximum, then the minimum. With an increment of 2 and
    // a maximum of 4, 5 breaks both rules but is reported as not a multiple, while 6 passes that
    // test and is reported as too many. An increment of 0 sets no multiple, so 3 is accepted.
    const CountCase cases[] = {
        {"2", "4", "2", 2, ""},
        {"2", "4", "2", 4, ""},
        {"2", "4", "2", 3, notAMultiple},
        {"2", "4", "2", 5, notAMultiple},
        {"2", "4", "2", 6, "\n"
                           "Error: To shrink this array please select at most 4 drive(s).\n"
                           "\n"},
        {"1", "4", "2", 1, "\n"
                           "Error: To shrink this array please select at least 2 drive(s).\n"
                           "\n"},
        {"1", "4", "0", 0, ""},
        {"1", "4", "1", 0, "\n"
                           "Error: To shrink this array please select at least 1 drive(s).\n"
                           "\n"},
        {"0", "4", "0", 3, ""},
        {"", "", "", 0, ""},
        {"", "", "", 1, "\n"
                        "Error: To shrink this array please select at most 0 drive(s).\n"
                        "\n"},
    };
    for (const CountCase& item : cases) {
        // The check is called without the shell, so the error code of the previous case has to be
        // reset here.
        CError::m_nErrorCode = 0;
        // The node lists no drives, because the number to judge is passed separately and the node
        // supplies just the rules.
        const CapabilityPtr rules = driveCapability({}, countRules(item.increment, item.maximum, item.minimum));
        EXPECT_EQ(Arrays::checkShrinkDriveCount(rules, item.count), item.message.empty()) << item.count;
        EXPECT_EQ(takeOutput(), item.message) << item.increment << ' ' << item.maximum << ' ' << item.minimum << ' '
                                             << item.count;
    }
}

// The removed entries are drive locations as typed on a command line, so they may also name a
// drive that does not exist.
struct SpareSizeCase {
    const char* name;
    std::string smallestSpare;
    std::vector<std::string> removed;
    bool tooSmall;
};

TEST_F(RemoveDrives, ASpareIsTooSmallWhenADriveLeftIsLarger)
{
    publish(*model->a1, TOTAL_BLOCKS, "3000000");
    publish(*model->a2, TOTAL_BLOCKS, "2000000");
    // The smallest drive left sets the limit. With nothing removed that is 1I:1:2 at 2000000, so a
    // spare of that size passes although 1I:1:1 is larger. Removing 1I:1:2 raises the limit to
    // 3000000, and 2500000 is then too small. With no data drive left even 9000000 counts as too
    // small.
    const SpareSizeCase cases[] = {
        {"as large as the smallest drive left", "2000000", {}, false},
        {"smaller than the smallest drive left", "1999999", {}, true},
        {"as large as the drive left after the removal", "3000000", {"1I:1:2"}, false},
        {"smaller than the drive left after the removal", "2500000", {"1I:1:2"}, true},
        {"an entry that names no drive changes nothing", "2000000", {"1I:1:9"}, false},
        {"every data drive removed", "9000000", {"1I:1:1", "1I:1:2"}, true},
    };
    for (const SpareSizeCase& item : cases) {
        // sp1 stays large in each case, so sp2 decides the result: one spare that is too small is
        // enough.
        publish(*sp1, TOTAL_BLOCKS, "9000000");
        publish(*sp2, TOTAL_BLOCKS, item.smallestSpare);
        EXPECT_EQ(Arrays::hasTooSmallSpare(model->arrayA, model->c1, item.removed), item.tooSmall) << item.name;
    }
    // Array B has no spare, so there is none that could be too small.
    EXPECT_FALSE(Arrays::hasTooSmallSpare(arrayB, model->c1, {}));
}

} // namespace
