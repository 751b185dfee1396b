/*
 * Performs WriteShrinkArray on small trees and checks both the returned result and the commands
 * recorded by the stub controller. A fixture turns drive ids and a shrink type into arguments,
 * performs the operation and decodes the configuration record that was sent. Refused arguments,
 * counts and sizes must leave the stub without any command. A derived fixture adds a spare and
 * follows it through a successful, a refused and a failed shrink, in the array's own drive map and
 * in the committed record.
 */
#include "ShrinkTree.h"
#include "operations/transform/WriteShrinkArray.h"

#include <gtest/gtest.h>

#include <cstring>

// Taking drives out of an array: the arguments, the count and space checks, the spares that
// leave with the shrink, and the records committed to the recording controller.
namespace {

using namespace ShrinkTest;

// Four drives (0 to 3) of 968 usable blocks each, one RAID 5 logical drive of 300 blocks
// (100 on each drive).
class ShrinkArray : public ::testing::Test {
protected:
    // Derived fixtures pass spare drive numbers here, because the tree takes them at construction.
    explicit ShrinkArray(std::vector<std::uint32_t> spares = {}) : tree(4, {0}, spares)
    {
        tree.addLogicalDrive(0, DriveNames::ATTR_VALUE_RAID_5, 300, 100);
    }

    // Each id becomes an argument of its own under the same name, so several drives, or one drive
    // twice, can be named.
    Core::OperationReturn shrink(const std::vector<std::string>& uniqueIds,
                                 const char* type = ShrinkNames::ATTR_VALUE_SHRINK_TYPE_ORIGINAL)
    {
        auto* operation = new Operations::WriteShrinkArray;
        // Null leaves the type argument out altogether, which is how the case of a missing
        // argument is made.
        if (type != nullptr)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::Attribute(Common::string(ShrinkNames::ATTR_NAME_SHRINK_TYPE), Core::AttributeValue(type))));
        for (const std::string& id : uniqueIds)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::Attribute(Common::string(DeviceNames::ATTR_NAME_UNIQUE_ID), Core::AttributeValue(id.c_str()))));
        return ReadsTest::perform(*tree.array, operation);
    }

    std::string driveId(std::size_t index) const { return tree.uniqueIdOf(*tree.drives[index]); }

    // Leaves out other commands; tests that must see no traffic at all look at stub.tolk instead.
    std::vector<ReadsTest::TolkSent> changes() const { return tree.stub.sentWith(CHANGE_CONFIGURATION); }

    // The record starts zeroed and the copy stops at the shorter of the two sizes, so short data
    // leaves the remaining fields zero and long data can't write past the record. Copying also
    // avoids reading a byte buffer through a pointer to the struct.
    static LOGICAL_DRIVE_CONFIG recordOf(const ReadsTest::TolkSent& sent)
    {
        LOGICAL_DRIVE_CONFIG record{};
        std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
        return record;
    }

    static std::string reasonOf(const Core::OperationReturn& result)
    {
        return result.GetValueFor(Result::ATTR_NAME_OPERATION_FAILURE_REASON).c_str();
    }

    Tree tree;
};

TEST_F(ShrinkArray, TheLogicalDriveIsRewrittenOnTheDrivesThatStay)
{
    const Core::OperationReturn result = shrink({driveId(3)});
    ASSERT_TRUE(result.IsSuccess()) << result.GetValueFor(Result::ATTR_NAME_STATUS).c_str();
    const std::vector<ReadsTest::TolkSent> sent = changes();
    ASSERT_EQ(sent.size(), 1u);
    // The low 16 bits of the unit are compared with the logical drive's number.
    EXPECT_EQ(sent[0].unit & 0xFFFF, 0u);
    const LOGICAL_DRIVE_CONFIG record = recordOf(sent[0]);
    // One bit stands for each drive: 0x0F would be drives 0 to 3, and without drive 3 it is 0x07.
    EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x07) << "drive 3 has left the logical drive";
    EXPECT_EQ(record.wAssignedDrives, 3);
}

// No drive is a multiple of every step: the selection passes the checks and is planned.
TEST_F(ShrinkArray, NoDriveNamedPassesTheChecks)
{
    const Core::OperationReturn result = shrink({});
    EXPECT_TRUE(result.IsSuccess()) << result.GetValueFor(Result::ATTR_NAME_STATUS).c_str() << " " << reasonOf(result);
}

// The ids are symbolic because the table exists before any tree does; the test turns them into
// real unique ids.
struct ArgumentCase {
    const char* name;
    bool withType;
    std::vector<std::string> ids;  // "drive N" for a data drive, "spare" for the spare, else literal
    const char* status;
    const char* argument;
};

void PrintTo(const ArgumentCase& c, std::ostream* out) { *out << c.name; }

class ShrinkArguments : public ShrinkArray, public ::testing::WithParamInterface<ArgumentCase> {
protected:
    // Gives the tree spare drive 9, without which the "spare" case would have no drive to name.
    ShrinkArguments() : ShrinkArray({9}) {}
};

TEST_P(ShrinkArguments, AreRefusedBeforeAnythingIsSent)
{
    const ArgumentCase& c = GetParam();
    std::vector<std::string> ids;
    for (const std::string& id : c.ids) {
        // Tests for the prefix with its blank: "drive 3" gives index 3 from the text after
        // position 6. "no such drive" doesn't start that way and is passed on as it stands.
        if (id.rfind("drive ", 0) == 0)
            ids.push_back(driveId(std::stoul(id.substr(6))));
        else if (id == "spare")
            ids.push_back(tree.uniqueIdOf(*tree.spareDrives[0]));
        else if (id == "logical drive")
            ids.push_back(tree.uniqueIdOf(*tree.logicalDrives[0]));
        else
            ids.push_back(id);
    }
    const Core::OperationReturn result = shrink(ids, c.withType ? ShrinkNames::ATTR_VALUE_SHRINK_TYPE_ORIGINAL : nullptr);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), c.status);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_ARGUMENT_NAME), c.argument);
    // The refusal must come before the first command to the controller.
    EXPECT_TRUE(tree.stub.tolk.empty());
}

// TheLaterArgumentWins has two faults, a missing type and an unknown drive, and the result names
// the drive. In OneGoodOneBad a single bad id refuses the whole selection, although drive 3 could
// leave.
const ArgumentCase ARGUMENT_CASES[] = {
    {"NoShrinkType", false, {"drive 3"}, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ShrinkNames::ATTR_NAME_SHRINK_TYPE},
    {"UnknownDrive", true, {"no such drive"}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"TheLaterArgumentWins", false, {"no such drive"}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
    // Only the array's own data drives can leave it.
    {"TheArraysSpare", true, {"spare"}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"NotAPhysicalDrive", true, {"logical drive"}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"OneGoodOneBad", true, {"drive 3", "no such drive"}, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShrinkArguments, ::testing::ValuesIn(ARGUMENT_CASES),
                         [](const ::testing::TestParamInfo<ArgumentCase>& info) { return std::string(info.param.name); });

TEST_F(ShrinkArray, TooManyDrivesAreRefusedAsAnInvalidNumber)
{
    // Taking two of four leaves two drives, and RAID 5 needs three.
    const Core::OperationReturn result = shrink({driveId(2), driveId(3)});
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), Result::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(reasonOf(result), ShrinkNames::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS);
    EXPECT_TRUE(tree.stub.tolk.empty());
}

TEST_F(ShrinkArray, ADriveNamedTwiceLeavesOnce)
{
    // Two different drives would be refused as too many, so success means that the repeated id was
    // counted once.
    EXPECT_TRUE(shrink({driveId(3), driveId(3)}).IsSuccess());
}

struct SpaceCase {
    const char* name;
    std::uint64_t extraBlocks;  // beyond what the three drives that stay hold
    bool enough;
};

void PrintTo(const SpaceCase& c, std::ostream* out) { *out << c.name; }

class ShrinkSpace : public ::testing::TestWithParam<SpaceCase> {};

// Two RAID 0 logical drives on four drives; the second fills the three drives that stay up to
// the case's blocks.
TEST_P(ShrinkSpace, TheDrivesThatStayMustHoldEveryLogicalDrive)
{
    const SpaceCase& c = GetParam();
    Tree tree(4, {0, 1});
    tree.addLogicalDrive(0, DriveNames::ATTR_VALUE_RAID_0, 400, 100);
    // With 968 usable blocks on a drive, three hold 2904. The first logical drive takes 400 and
    // this one 2504, which fills them exactly; one extra block makes 2905 and no longer fits.
    tree.addLogicalDrive(1, DriveNames::ATTR_VALUE_RAID_0, 3 * USABLE_BLOCKS - 400 + c.extraBlocks, 100, 100);
    auto* operation = new Operations::WriteShrinkArray;
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(ShrinkNames::ATTR_NAME_SHRINK_TYPE),
                                                           Core::AttributeValue(ShrinkNames::ATTR_VALUE_SHRINK_TYPE_ORIGINAL))));
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Common::string(DeviceNames::ATTR_NAME_UNIQUE_ID), Core::AttributeValue(tree.uniqueIdOf(*tree.drives[0]).c_str()))));
    const Core::OperationReturn result = ReadsTest::perform(*tree.array, operation);
    // Looks for the space reason alone, so the exactly full case doesn't depend on how the rest of
    // the shrink ends.
    const bool refusedForSpace = result.GetValueFor(Result::ATTR_NAME_OPERATION_FAILURE_REASON) ==
                                 ShrinkNames::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ENOUGH_SPACE_ON_PHYSICAL_DRIVE;
    EXPECT_EQ(refusedForSpace, !c.enough);
    if (!c.enough) {
        EXPECT_TRUE(tree.stub.tolk.empty());
    }
}

const SpaceCase SPACE_CASES[] = {
    {"ExactlyFull", 0, true},
    {"OneBlockTooMany", 1, false},
};

INSTANTIATE_TEST_SUITE_P(Cases, ShrinkSpace, ::testing::ValuesIn(SPACE_CASES),
                         [](const ::testing::TestParamInfo<SpaceCase>& info) { return std::string(info.param.name); });

// The same array with a spare (9); drive 1 is smaller than the others.
class ShrinkWithSpare : public ShrinkArray {
protected:
    // The spare's 950 blocks lie between drive 1's 900 and the size of the other drives. It is
    // therefore large enough while drive 1, the smallest, stays in the array, and too small once
    // drive 1 has left.
    ShrinkWithSpare() : ShrinkArray({9})
    {
        publish(*tree.drives[1], PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "900");
        publish(*tree.spareDrives[0], PhysicalNames::ATTR_NAME_TOTAL_BLOCKS, "950");
    }

    // Reads the array object's own map, not the record sent to the controller; the tests check the
    // two separately.
    bool keepsSpare() const { return tree.array->getSpareDriveMap().isDriveSet(9); }
};

TEST_F(ShrinkWithSpare, ASpareTooSmallForTheDrivesThatStayLeavesWithTheShrink)
{
    ASSERT_TRUE(shrink({driveId(1)}).IsSuccess());
    EXPECT_FALSE(keepsSpare());
    ASSERT_EQ(changes().size(), 1u);
    // Drive 9 is bit 1 of byte 1 in the map, since 9 = 8 + 1. That is why the spare shows as 0x02
    // when it stays and as 0 when it has left.
    EXPECT_EQ(recordOf(changes()[0]).pbBigSpareAssignmentMap[1], 0) << "the committed record names no spare";
}

TEST_F(ShrinkWithSpare, ASpareLargeEnoughStays)
{
    // Drive 1 with 900 blocks remains, so the spare of 950 can still stand in for the smallest
    // drive.
    ASSERT_TRUE(shrink({driveId(3)}).IsSuccess());
    EXPECT_TRUE(keepsSpare());
    ASSERT_EQ(changes().size(), 1u);
    EXPECT_EQ(recordOf(changes()[0]).pbBigSpareAssignmentMap[1], 0x02);
}

TEST_F(ShrinkWithSpare, ARefusedShrinkKeepsTheSpare)
{
    // Drive 1 is in the selection, and its leaving alone would drop the spare. The refusal for too
    // many drives must leave the spare map as it was.
    EXPECT_FALSE(shrink({driveId(1), driveId(2)}).IsSuccess());
    EXPECT_TRUE(keepsSpare());
}

TEST_F(ShrinkWithSpare, AFailedCommitReportsTheCommandAndKeepsTheSpare)
{
    // The same selection loses the spare when the commit succeeds, so a spare still present at the
    // end shows that a failed commit doesn't cost the array its spare.
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, CHANGE_CONFIGURATION);
    const Core::OperationReturn result = shrink({driveId(1)});
    EXPECT_FALSE(result.IsSuccess());
    // The sense key of the failed command must reach the caller in the result.
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_TRUE(keepsSpare());
    // The failing command is recorded too, which makes the count 1.
    EXPECT_EQ(changes().size(), 1u) << "nothing is sent after the failure";
}

}  // namespace
