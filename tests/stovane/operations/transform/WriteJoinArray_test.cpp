/*
 * Performs WriteJoinArray against a stub that records the controller commands, then checks their
 * order, their targets and the records they carry. The fixture builds the split arrays, join()
 * sets the arguments and performs the operation, and sent() reduces the recorded commands to
 * opcode and number. A plain join reads a configuration record and sends it back changed, pair by
 * pair. With the expose choice, a pause and a resume enclose all of this, and refusals and
 * failures must still end with the resume.
 */
#include "JoinTree.h"
#include "operations/transform/WriteJoinArray.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

// Joining a split array with its partner: the arguments, the pairing, the records sent for
// each pair, and what a refusal or a failed command leaves.
namespace {

using namespace JoinTest;

// A device id with the action its argument is tagged with. The default lets a test write just the
// id; a refusal case uses ACTION_ADD to give a valid partner the wrong tag.
struct Arg {
    std::string id;
    Core::DeviceOperation::EnAction action = Core::DeviceOperation::ACTION_SET;
};
using Args = std::vector<Arg>;

class JoinArray : public ::testing::Test {
protected:
    // A partnerDrives of 0 stands for as many partner drives as pairs: the default tree has drives
    // 0 and 1 against 10 and 11. Other values make the two sides uneven.
    explicit JoinArray(std::uint16_t pairs = 2, std::uint16_t partnerDrives = 0) : tree(pairs, partnerDrives) {}

    // Sets one argument for each id, all under the same attribute name, so the operation has to
    // find out from the device which one is the partner and which a logical drive. A new operation
    // is created for each call and handed to perform.
    Core::OperationReturn join(const std::vector<Arg>& ids, bool expose = false)
    {
        auto* operation = new Operations::WriteJoinArray;
        // Without expose the argument is left out altogether, not sent as false.
        if (expose)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(ShrinkNames::ATTR_NAME_EXPOSE_JOIN_VOLUME),
                                                                   Core::AttributeValue(ShrinkNames::ATTR_VALUE_EXPOSE_JOIN_VOLUME_TRUE))));
        for (const Arg& id : ids)
            operation->SetArgument(Core::DeviceOperation::Argument(
                id.action, Core::Attribute(Common::string(DeviceNames::ATTR_NAME_UNIQUE_ID), Core::AttributeValue(id.id.c_str()))));
        return ReadsTest::perform(*tree.array, operation);
    }

    std::string partnerId() const { return tree.idOf(*tree.partner); }

    // Copies no more than the shorter of record and payload. A short payload leaves the remaining
    // fields zero, and anything beyond the record is cut off.
    static LOGICAL_DRIVE_CONFIG recordOf(const ReadsTest::TolkSent& sent)
    {
        LOGICAL_DRIVE_CONFIG record{};
        std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
        return record;
    }

    // Gives opcode and number of each command in the order sent. Pause and resume carry their
    // value in the address; for the others the low 16 bits of the unit are the logical drive
    // number, so a join on drive 10 becomes {JOIN_SPLIT, 10}.
    std::vector<std::pair<std::uint8_t, std::uint32_t>> sent() const
    {
        std::vector<std::pair<std::uint8_t, std::uint32_t>> commands;
        for (const ReadsTest::TolkSent& command : tree.stub.tolk)
            commands.emplace_back(command.opcode, command.opcode == PAUSE || command.opcode == RESUME ? command.address : command.unit & 0xFFFF);
        return commands;
    }

    SplitArrays tree;
};

using Sent = std::vector<std::pair<std::uint8_t, std::uint32_t>>;

TEST_F(JoinArray, EachPairIsReadAndJoinedOnThePartnersDrive)
{
    ASSERT_TRUE(join({{partnerId()}}).IsSuccess());
    EXPECT_EQ(sent(), (Sent{{SENSE_CONFIGURATION, 10}, {JOIN_SPLIT, 10}, {SENSE_CONFIGURATION, 11}, {JOIN_SPLIT, 11}}));
    const std::vector<ReadsTest::TolkSent> joins = tree.stub.sentWith(JOIN_SPLIT);
    for (std::size_t index = 0; index < joins.size(); ++index) {
        SCOPED_TRACE(index);
        const LOGICAL_DRIVE_CONFIG record = recordOf(joins[index]);
        // The record goes to the partner's drive and names the array's drive as the other volume:
        // drive 10 gets 0 and drive 11 gets 1, which equals the loop index.
        EXPECT_EQ(record.wOtherVolumeDriveNumber, index);
        EXPECT_EQ(record.wFaultToleranceMode, 2);
        EXPECT_EQ(record.wDrivesConsumedForFaultTolerance, 7) << "kept as read";
        EXPECT_EQ(record.wAssignedDrives, 4);
        EXPECT_EQ(record.bBreakUpFlags, 2);
        EXPECT_EQ(record.dwOtherVolumeSignature, 0u);
        EXPECT_EQ(record.dwDriveAssignmentMap, 0u);
        // 0x0F has four bits set, in line with the four assigned drives above. The map sits in the
        // big field, while the older 32-bit field is zero.
        EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x0F) << "the drives of both arrays";
        // The stub's signature depends on the drive read. Finding it here shows that the join was
        // built on the record of that very drive, not on an empty one.
        EXPECT_EQ(record.dwSignature, 0x5AFE0000U + PARTNER_OFFSET + index) << "the rest of the record as read";
    }
}

// Naming drive 1 turns its pair around: the commands go to drive 1 and the record names 11 as the
// other volume. The pair 0/10 is not named and stays on the partner's drive.
TEST_F(JoinArray, ANamedLogicalDriveOfTheArrayReceivesItsPairsCommands)
{
    ASSERT_TRUE(join({{partnerId()}, {tree.idOf(*tree.drives[1])}}).IsSuccess());
    EXPECT_EQ(sent(), (Sent{{SENSE_CONFIGURATION, 10}, {JOIN_SPLIT, 10}, {SENSE_CONFIGURATION, 1}, {JOIN_SPLIT, 1}}));
    EXPECT_EQ(recordOf(tree.stub.sentWith(JOIN_SPLIT)[1]).wOtherVolumeDriveNumber, 11);
}

TEST_F(JoinArray, ExposingPausesAroundTheJoinAndRevealsAHiddenVolume)
{
    // Drive 10 reads back with flags 0x03, of which 0x02 is the hidden bit. Drive 11 is not
    // hidden, so it gets no second read and no change below.
    tree.answerRecord(10, 0x03);
    ASSERT_TRUE(join({{partnerId()}}, true).IsSuccess());
    // The pause comes before the first read and the resume after the last join. The hidden volume
    // is revealed right after its own join, from a record read anew, before the next pair is
    // started.
    EXPECT_EQ(sent(), (Sent{{PAUSE, 1},
                            {SENSE_CONFIGURATION, 10},
                            {JOIN_SPLIT, 10},
                            {SENSE_CONFIGURATION, 10},
                            {CHANGE_CONFIGURATION, 10},
                            {SENSE_CONFIGURATION, 11},
                            {JOIN_SPLIT, 11},
                            {RESUME, 0}}));
    const LOGICAL_DRIVE_CONFIG joined = recordOf(tree.stub.sentWith(JOIN_SPLIT)[0]);
    LOGICAL_DRIVE_CONFIG revealed = recordOf(tree.stub.sentWith(CHANGE_CONFIGURATION)[0]);
    // 0x03 without the hidden bit 0x02 leaves 0x01, so the other flag survives.
    EXPECT_EQ(revealed.bBIOSDisableFlag, 0x01);
    // Evens out the one intended difference, so that the byte comparison covers the rest of the
    // record.
    revealed.bBIOSDisableFlag = joined.bBIOSDisableFlag;
    EXPECT_EQ(std::memcmp(&revealed, &joined, sizeof joined), 0) << "the change differs from the join by the hidden bit alone";
}

// The arguments are a function because the device ids exist only once the tree has been built.
// status selects how reason is read: as an argument name for an invalid argument, as a failure
// reason otherwise.
struct RefusalCase {
    const char* name;
    std::function<Args(SplitArrays&)> arguments;
    std::function<void(SplitArrays&)> change;
    const char* status;
    const char* reason;  // the failure reason, or the argument name
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class JoinRefusals : public JoinArray, public ::testing::WithParamInterface<RefusalCase> {};

// Nothing but the pause and the resume is sent, and the first pair is not joined either.
TEST_P(JoinRefusals, SendNothingButThePauseAndTheResume)
{
    const RefusalCase& c = GetParam();
    c.change(tree);
    // Performed with expose on, so that the pause and resume show up and prove that a refusal
    // after the pause still resumes the controller.
    const Core::OperationReturn result = join(c.arguments(tree), true);
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_STATUS), c.status);
    // One side is made a std::string so that the text is compared and not two pointers.
    const char* detail = c.status == std::string(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID) ? Result::ATTR_NAME_ARGUMENT_NAME
                                                                                              : Result::ATTR_NAME_OPERATION_FAILURE_REASON;
    EXPECT_EQ(result.GetValueFor(detail), c.reason);
    // There is no configuration read in the list either, so all arguments and pairs are checked
    // before the first pair is touched.
    EXPECT_EQ(sent(), (Sent{{PAUSE, 1}, {RESUME, 0}}));
}

Args partnerOnly(SplitArrays& tree)
{
    return {{tree.idOf(*tree.partner)}};
}

void noChange(SplitArrays&) {}

// An unknown id is refused even beside a valid partner, and the array cannot be its own partner.
// The last two entries spoil drive 11 alone, so the pair 0/10 would be joinable and must still be
// left alone.
const RefusalCase REFUSAL_CASES[] = {
    {"NoArgument", [](SplitArrays&) { return Args{}; }, noChange, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID,
     DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"PartnerWithAnotherTag",
     [](SplitArrays& tree) { return Args{{tree.idOf(*tree.partner), Core::DeviceOperation::ACTION_ADD}}; },
     noChange, Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"UnknownDeviceBesideThePartner",
     [](SplitArrays& tree) { return Args{{tree.idOf(*tree.partner)}, {"no such device"}}; }, noChange,
     Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"TheArrayItself", [](SplitArrays& tree) { return Args{{tree.idOf(*tree.array)}}; }, noChange,
     Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID},
    {"SecondPairDoesNotMatch", partnerOnly,
     [](SplitArrays& tree) { publish(*tree.drives[11], DriveNames::ATTR_NAME_SIGNATURE, "0x999"); }, ShrinkNames::ATTR_VALUE_STATUS_FAILED,
     ShrinkNames::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH},
    {"Raid1WithoutNWayMirroring", partnerOnly,
     [](SplitArrays& tree) { publish(*tree.drives[11], DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1); },
     ShrinkNames::ATTR_VALUE_STATUS_FAILED, ShrinkNames::ATTR_VALUE_OPERATION_FAILURE_REASON_FEATURE_UNSUPPORTED},
};

INSTANTIATE_TEST_SUITE_P(Cases, JoinRefusals, ::testing::ValuesIn(REFUSAL_CASES),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

class JoinWithFewerPartnerDrives : public JoinArray {
protected:
    // Two pairs but a single partner drive: drive 1 has no counterpart, and the whole join fails
    // rather than joining 0/10 alone.
    JoinWithFewerPartnerDrives() : JoinArray(2, 1) {}
};

TEST_F(JoinWithFewerPartnerDrives, IsAMismatch)
{
    const Core::OperationReturn result = join({{partnerId()}});
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_OPERATION_FAILURE_REASON), ShrinkNames::ATTR_VALUE_OPERATION_FAILURE_REASON_NO_SIGNATURE_MATCH);
    // Performed without expose, so there is no pause or resume and the list of commands must be
    // empty.
    EXPECT_TRUE(tree.stub.tolk.empty());
}

class JoinWithMorePartnerDrives : public JoinArray {
protected:
    // Drive 11 exists without a counterpart in the array. This direction is allowed, and just 0/10
    // is joined.
    JoinWithMorePartnerDrives() : JoinArray(1, 2) {}
};

TEST_F(JoinWithMorePartnerDrives, LeavesTheExtraDriveAlone)
{
    ASSERT_TRUE(join({{partnerId()}}).IsSuccess());
    EXPECT_EQ(sent(), (Sent{{SENSE_CONFIGURATION, 10}, {JOIN_SPLIT, 10}}));
}

TEST_F(JoinArray, WithNWayMirroringAMirroredPairBecomesAThreeWayMirror)
{
    setPrivate(*tree.tree.controller, ControllerNames::ATTR_NAME_NWAY_MIRRORING_SUPPORTED, ControllerNames::ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE);
    publish(*tree.drives[10], DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1);
    ASSERT_TRUE(join({{partnerId()}}).IsSuccess());
    const std::vector<ReadsTest::TolkSent> joins = tree.stub.sentWith(JOIN_SPLIT);
    ASSERT_EQ(joins.size(), 2u);
    EXPECT_EQ(recordOf(joins[0]).wFaultToleranceMode, 6);
    // 2 x 4 / 3 is 8 / 3, cut to 2 in whole numbers. Unlike in a two-way join, the field is worked
    // out anew and not kept as read.
    EXPECT_EQ(recordOf(joins[0]).wDrivesConsumedForFaultTolerance, 2) << "2 x 4 / 3";
    // Drive 11 is still RAID 0, so the second pair becomes a plain mirror. The mode is chosen pair
    // by pair.
    EXPECT_EQ(recordOf(joins[1]).wFaultToleranceMode, 2);
}

TEST_F(JoinArray, AFailedJoinSendsNothingMoreButTheResume)
{
    // Makes the join on drive 10 fail after its record has been read. The failed command still
    // appears in the list; the pair 1/11 must not.
    tree.stub.fail(ReadsTest::CONTROLLER_HANDLE, JOIN_SPLIT, 10);
    const Core::OperationReturn result = join({{partnerId()}}, true);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(Result::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_EQ(sent(), (Sent{{PAUSE, 1}, {SENSE_CONFIGURATION, 10}, {JOIN_SPLIT, 10}, {RESUME, 0}}));
}

TEST(JoinArrayOnALargeController, WritesTheDriveMapIntoTheExtendedArea)
{
    SplitArrays tree(1, 0, 256);
    auto* operation = new Operations::WriteJoinArray;
    operation->SetArgument(Core::DeviceOperation::Argument(
        Core::DeviceOperation::ACTION_SET,
        Core::Attribute(Common::string(DeviceNames::ATTR_NAME_UNIQUE_ID), Core::AttributeValue(tree.idOf(*tree.partner).c_str()))));
    ASSERT_TRUE(ReadsTest::perform(*tree.array, operation).IsSuccess());
    const std::vector<ReadsTest::TolkSent> joins = tree.stub.sentWith(JOIN_SPLIT);
    ASSERT_EQ(joins.size(), 1u);
    // 32 bytes give 32 x 8 = 256 bits, one for each drive number, placed behind the first 512
    // bytes. The check must stay ahead of the copy and of the reads at 512 and 543, which have no
    // bound of their own.
    ASSERT_GE(joins[0].data.size(), 512u + 32u);
    LOGICAL_DRIVE_CONFIG record{};
    std::memcpy(&record, joins[0].data.data(), sizeof record);
    EXPECT_EQ(record.dwDriveAssignmentMap, 0u);
    // Both maps inside the record stay zero here; the four drives appear at byte 512 instead.
    EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0);
    EXPECT_EQ(joins[0].data[512], 0x0F);
    EXPECT_EQ(joins[0].data[512 + 31], 0) << "the whole extended map is written";
}

}  // namespace
