/*
 * Checks the split-mirror operation on a tree of two paired arrays, where a stub answers the
 * controller commands and records them. Each test builds its own SplitSet, publishes attributes to
 * bring it into the wanted state, and then asks the operation for a match, a filter verdict or a
 * capability, or performs an action. The performing tests compare the recorded opcodes and logical
 * drive numbers in order, then copy the sent bytes back into a record to check single fields.
 * Attributes must be changed before the operation runs, because its answers follow the state of
 * the tree at that moment.
 */
#include "operations/mirror/WriteManageSplitMirrorBackup.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/SplitMirrorNames.h"
#include "tests/stovane/operations/transform/JoinTree.h"
#include "tests/stovane/operations/transform/TransformTree.h"

// The actions on a split-mirror set: finding the backup, when the actions are offered and which,
// and the records each action sends.
namespace {

using namespace JoinTest;
using TransformTest::answerOf;
using TransformTest::AVAILABLE;

namespace Names = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Cap = Interface::MAVEMod::Capability;

// The opcode expected when a logical drive's record is rewritten on its own; JOIN_SPLIT is the one
// expected when two halves are put back together. The tests tell activation from re-mirroring and
// roll-back by this difference.
constexpr std::uint8_t SET_CONFIGURATION = 0x51;
using Sent = std::vector<std::pair<std::uint8_t, std::uint32_t>>;

// Array A (logical drives 0 and 1) is the primary of a split-mirror set whose backup is array
// B (10 and 11), on a controller that can roll back.
struct SplitSet : SplitArrays {
    // The first count gives the primary two logical drives. With 0 as the second count the partner
    // still has 10 and 11, which the body below relies on. The limit matters only to the tests of
    // the extended drive map, which pass 256.
    explicit SplitSet(std::uint16_t physicalDriveLimit = 128) : SplitArrays(2, 0, physicalDriveLimit)
    {
        setPrivate(*tree.controller, ControllerNames::ATTR_NAME_IS_ROLLBACK_SUPPORTED, ControllerNames::ATTR_VALUE_IS_ROLLBACK_SUPPORTED_TRUE);
        // The type is published on the arrays and again on their logical drives because both are
        // read: changing the array's type alters the filter's verdict, while changing one logical
        // drive's type is enough to lose the match.
        publish(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY);
        publish(*partner, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP);
        for (std::uint16_t number : {0, 1})
            publish(*drives[number], DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_PRIMARY);
        for (std::uint16_t number : {10, 11})
            publish(*drives[number], DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_SPLIT_MIRROR_SET_BACKUP);
    }

    // Changes the partner's array type alone. Its logical drives keep the backup type and the
    // primary stays in the tree, so the tests that use this depend on the array type and not on a
    // missing primary.
    void orphan()
    {
        publish(*partner, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_BACKUP_ORPHAN);
    }

    // Support is published on every call and enabling only on request, so nWay(false) is a third
    // state that differs from not calling this at all: the filter then gives another reason for a
    // RAID 1 logical drive.
    void nWay(bool enabled)
    {
        setPrivate(*tree.controller, ControllerNames::ATTR_NAME_NWAY_MIRRORING_SUPPORTED, ControllerNames::ATTR_VALUE_NWAY_MIRRORING_SUPPORTED_TRUE);
        if (enabled)
            setPrivate(*tree.controller, ControllerNames::ATTR_NAME_NWAY_MIRRORING_ENABLED, ControllerNames::ATTR_VALUE_NWAY_MIRRORING_ENABLED_TRUE);
    }

    // A null action leaves the argument out altogether, while an empty string is still passed as a
    // value. The two lead to different statuses, missing and invalid, so they must not be merged
    // here.
    Core::OperationReturn act(const char* action, const Common::shared_ptr<Schema::Array>& on)
    {
        auto* operation = new Operations::WriteManageSplitMirrorBackup;
        if (action != nullptr)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET, Core::Attribute(Names::ATTR_NAME_SPLIT_MIRROR_ACTION, Core::AttributeValue(action))));
        return ReadsTest::perform(*on, operation);
    }
    Core::OperationReturn act(const char* action) { return act(action, array); }

    // Reduces each recorded command to its opcode and the low 16 bits of its unit. Dropping the
    // upper bits lets the expected lists be written with plain logical drive numbers, in the order
    // the commands were sent.
    Sent sent() const
    {
        Sent commands;
        for (const ReadsTest::TolkSent& command : stub.tolk)
            commands.emplace_back(command.opcode, command.unit & 0xFFFF);
        return commands;
    }

    // Asks only the filter and performs nothing. The answer is either AVAILABLE or the reason
    // text, so one string comparison covers both outcomes.
    std::string verdict(const Common::shared_ptr<Core::Device>& on)
    {
        Operations::WriteManageSplitMirrorBackup operation;
        return answerOf(operation.GetFilter()->Apply(on));
    }
};

// Copies no more than the smaller of the two sizes. A short payload leaves the rest of the record
// zero, and a longer one is cut, so a drive map that lies behind the record has to be read from
// the sent bytes directly.
LOGICAL_DRIVE_CONFIG recordOf(const ReadsTest::TolkSent& sent)
{
    LOGICAL_DRIVE_CONFIG record{};
    std::memcpy(&record, sent.data.data(), std::min(sizeof record, sent.data.size()));
    return record;
}

std::string statusOf(const Core::OperationReturn& result) { return result.GetValueFor(Result::ATTR_NAME_STATUS).c_str(); }

TEST(SplitMirrorMatching, ThePrimaryFindsItsBackupAndNothingElse)
{
    // Each case changes one freshly built, matching set, so a failed match can be put down to that
    // change alone.
    struct Case {
        const char* what;
        std::function<void(SplitSet&)> change;
        bool matches;
    };
    const Case cases[] = {
        {"the backup", [](SplitSet&) {}, true},
        {"a backup discovered in another order still pairs by data offset",
         [](SplitSet& s) {
             // The offsets are swapped, so 11 now starts lowest and belongs with 0, and 10 belongs
             // with 1. The crossing signatures have to follow: 0 names 0x201 and 11 names 0x100, 1
             // names 0x200 and 10 names 0x101. With the offsets alone changed, the pairs would no
             // longer name each other.
             publish(*s.drives[10], DriveNames::ATTR_NAME_DATA_OFFSET, "1000");
             publish(*s.drives[11], DriveNames::ATTR_NAME_DATA_OFFSET, "0");
             publish(*s.drives[10], DriveNames::ATTR_NAME_SIGNATURE_OTHER, "0x101");
             publish(*s.drives[11], DriveNames::ATTR_NAME_SIGNATURE_OTHER, "0x100");
             publish(*s.drives[0], DriveNames::ATTR_NAME_SIGNATURE_OTHER, "0x201");
             publish(*s.drives[1], DriveNames::ATTR_NAME_SIGNATURE_OTHER, "0x200");
         },
         true},
        {"signatures that do not cross", [](SplitSet& s) { publish(*s.drives[11], DriveNames::ATTR_NAME_SIGNATURE, "0x999"); }, false},
        {"another interface", [](SplitSet& s) { publish(*s.partner, ArrayNames::ATTR_NAME_INTERFACE, "ATTR_VALUE_INTERFACE_SATA"); }, false},
        {"no interface on the primary", [](SplitSet& s) { s.array->UnpublishAttribute(ArrayNames::ATTR_NAME_INTERFACE); }, false},
        {"a partner not of the backup type",
         [](SplitSet& s) { publish(*s.drives[11], DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA); }, false},
        {"a partner not OK", [](SplitSet& s) { publish(*s.drives[10], DriveNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); }, false},
        {"another size", [](SplitSet& s) { publish(*s.drives[10], DriveNames::ATTR_NAME_TOTAL_BLOCKS, "999"); }, false},
        {"another strip size", [](SplitSet& s) { publish(*s.drives[10], DriveNames::ATTR_NAME_STRIPE_SIZE, "256"); }, false},
        {"a RAID 1 half without N-way mirroring", [](SplitSet& s) { publish(*s.drives[10], DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1); }, false},
        {"a RAID 1 half of twice the size with N-way mirroring enabled",
         [](SplitSet& s) {
             // N-way mirroring must be enabled as well as supported for a mirrored half to pair
             // with a RAID 0 one; the last case differs from this one in that respect and is
             // refused.
             s.nWay(true);
             publish(*s.drives[10], DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1);
             // A mirrored half counts its blocks twice. The odd 2001 shows that halving drops the
             // remainder: 2001 / 2 gives 1000, the size of the RAID 0 side.
             publish(*s.drives[10], DriveNames::ATTR_NAME_TOTAL_BLOCKS, "2001");
         },
         true},
        {"a RAID 1 half with N-way mirroring only supported",
         [](SplitSet& s) {
             s.nWay(false);
             publish(*s.drives[10], DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1);
             publish(*s.drives[10], DriveNames::ATTR_NAME_TOTAL_BLOCKS, "2000");
         },
         false},
    };
    for (const Case& c : cases) {
        SplitSet set;
        c.change(set);
        Operations::WriteManageSplitMirrorBackup operation;
        const Common::shared_ptr<Core::Device> found = operation.findMatchingSplitArray(set.array);
        EXPECT_EQ(found == Common::shared_ptr<Core::Device>(set.partner), c.matches) << c.what;
        // Differing from the partner is not enough, as a wrong array would differ too. A failed
        // match has to come back as null.
        if (!c.matches) {
            EXPECT_FALSE(found) << c.what;
        }
    }
}

TEST(SplitMirrorMatching, ACountThatDiffersOrNoLogicalDriveMatchesNothing)
{
    // Two logical drives against three: every logical drive needs its counterpart, so arrays with
    // different counts cannot pair even where the first two would.
    SplitArrays uneven(2, 3);
    Operations::WriteManageSplitMirrorBackup operation;
    EXPECT_FALSE(operation.findMatchingSplitArray(uneven.array));
    // A primary without logical drives has no pair that could fail a check, so the empty case
    // needs its own refusal; otherwise it would match vacuously.
    SplitArrays empty(0, 2);
    EXPECT_FALSE(operation.findMatchingSplitArray(empty.array));
}

// Tests one pair directly, without types, signatures or offsets. The mirrored half may stand on
// either side, as the RAID 10 row shows with 2001 blocks first and 1000 second. Two mirrored
// halves are refused even with N-way mirroring, and RAID 5 does not pair at all.
TEST(SplitMirrorMatching, LevelsAndSizesOfAPair)
{
    struct Case {
        const char* first;
        const char* firstBlocks;
        const char* second;
        const char* secondBlocks;
        bool nWay;
        bool fits;
    };
    const Case cases[] = {
        {DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_0, "1000", false, true},
        {DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_0, "1001", false, false},
        {DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_1, "2000", true, true},
        {DriveNames::ATTR_VALUE_RAID_10, "2001", DriveNames::ATTR_VALUE_RAID_0, "1000", true, true},
        {DriveNames::ATTR_VALUE_RAID_0, "1000", DriveNames::ATTR_VALUE_RAID_1, "2000", false, false},
        {DriveNames::ATTR_VALUE_RAID_1, "2000", DriveNames::ATTR_VALUE_RAID_1, "2000", true, false},
        {DriveNames::ATTR_VALUE_RAID_5, "1000", DriveNames::ATTR_VALUE_RAID_0, "1000", true, false},
    };
    for (const Case& c : cases) {
        SplitSet set;
        if (c.nWay)
            set.nWay(true);
        // Level and size are published on both sides, so a row depends on nothing the tree set up
        // earlier. Logical drives 1 and 11 are left alone, since only 0 and 10 are handed to the
        // method.
        publish(*set.drives[0], DriveNames::ATTR_NAME_RAID, c.first);
        publish(*set.drives[0], DriveNames::ATTR_NAME_TOTAL_BLOCKS, c.firstBlocks);
        publish(*set.drives[10], DriveNames::ATTR_NAME_RAID, c.second);
        publish(*set.drives[10], DriveNames::ATTR_NAME_TOTAL_BLOCKS, c.secondBlocks);
        Operations::WriteManageSplitMirrorBackup operation;
        EXPECT_EQ(operation.isSplitRaidAndSizeMatch(set.tree.controller, set.drives[0], set.drives[10]), c.fits)
            << c.first << " " << c.firstBlocks << " / " << c.second << " " << c.secondBlocks << (c.nWay ? " n-way" : "");
    }
}

// Most cases leave one obstacle in place and expect the reason for it. Two array states show that
// the status is not simply compared with OK: a spare that is too small still passes, and an
// initializing logical drive gets a reason of its own.
TEST(ManageSplitMirrorBackupFilter, OfferedOnAPrimaryWithItsBackupAndOnAnOrphan)
{
    struct Case {
        const char* what;
        std::function<void(SplitSet&)> change;
        // Selects the array the filter is applied to: the partner when true, the primary
        // otherwise. The same set can give different verdicts on its two sides.
        bool onBackup;
        std::string verdict;
    };
    const Case cases[] = {
        {"a primary with its backup", [](SplitSet&) {}, false, AVAILABLE},
        {"the backup of a complete set", [](SplitSet&) {}, true, Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"an orphaned backup", [](SplitSet& s) { s.orphan(); }, true, AVAILABLE},
        {"a primary whose backup no longer matches", [](SplitSet& s) { publish(*s.drives[11], DriveNames::ATTR_NAME_SIGNATURE, "0x999"); },
         false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND},
        {"a data array", [](SplitSet& s) { publish(*s.array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA); }, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE},
        {"a spare too small", [](SplitSet& s) { publish(*s.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_SPARE_DRIVE_SIZE_TOO_SMALL); },
         false, AVAILABLE},
        {"an initializing logical drive",
         [](SplitSet& s) { publish(*s.array, ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE); }, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE},
        {"no array status", [](SplitSet& s) { s.array->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS); }, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK},
        {"a logical drive not OK", [](SplitSet& s) { publish(*s.drives[1], DriveNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); }, false,
         Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK},
        {"a RAID 1 logical drive without N-way mirroring", [](SplitSet& s) { publish(*s.drives[1], DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1); },
         false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_RAID_0},
        {"a RAID 1 logical drive with N-way mirroring supported but not enabled",
         [](SplitSet& s) {
             // Support alone makes the RAID 1 level acceptable, so the reason is no longer that
             // the logical drive is not RAID 0. Pairing still needs the feature enabled, so the
             // search for the backup is what fails.
             s.nWay(false);
             publish(*s.drives[1], DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1);
         },
         false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND},
        {"a controller that cannot roll back hides every array reason",
         [](SplitSet& s) {
             // Two obstacles at once, to pin the order: the controller's inability to roll back is
             // reported although the missing array status would give a reason too.
             setPrivate(*s.tree.controller, ControllerNames::ATTR_NAME_IS_ROLLBACK_SUPPORTED, ControllerNames::ATTR_VALUE_IS_ROLLBACK_SUPPORTED_FALSE);
             s.array->UnpublishAttribute(ArrayNames::ATTR_NAME_STATUS);
         },
         false, Reason::ATTR_VALUE_UNAVAILABLE_REASON_ROLLBACK_NOT_SUPPORTED},
    };
    for (const Case& c : cases) {
        SplitSet set;
        c.change(set);
        EXPECT_EQ(set.verdict(c.onBackup ? set.partner : set.array), c.verdict) << c.what;
    }
}

// Flattens the capability into pairs of action and default flag, in the order offered. The flag
// records that a default attribute is present, whatever its value. A class without instances adds
// nothing, so it yields an empty list.
std::vector<std::pair<std::string, bool>> actionsOf(const Common::shared_ptr<Core::Capability>& capability)
{
    std::vector<std::pair<std::string, bool>> actions;
    for (auto klass = capability->BeginCapability(); klass != capability->EndCapability(); ++klass) {
        EXPECT_EQ(std::string((*klass)->GetValueFor(Cap::ATTR_NAME_ATTRIBUTE_NAME).c_str()), Names::ATTR_NAME_SPLIT_MIRROR_ACTION);
        for (auto instance = (*klass)->BeginCapability(); instance != (*klass)->EndCapability(); ++instance)
            actions.emplace_back((*instance)->GetValueFor(Names::ATTR_NAME_SPLIT_MIRROR_ACTION).c_str(), (*instance)->HasAttribute(Cap::ATTR_NAME_DEFAULT_VALUE));
    }
    return actions;
}

// The same operation object is asked three times while the tree changes, so the actions must be
// worked out from the array on every call and not remembered from the one before.
TEST(ManageSplitMirrorBackupCapability, TheActionsFollowTheArray)
{
    using Actions = std::vector<std::pair<std::string, bool>>;
    SplitSet set;
    Operations::WriteManageSplitMirrorBackup operation;
    EXPECT_EQ(actionsOf(operation.GetCapability(set.array)), (Actions{{Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR, true},
                                                                      {Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK, false},
                                                                      {Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP, false}}));
    EXPECT_EQ(actionsOf(operation.GetCapability(set.partner)), Actions{}) << "the class alone on the backup of a complete set";
    // Once orphaned, the partner offers activation only, and without a default mark, although no
    // other choice is left. Only re-mirroring on a primary carries that mark.
    set.orphan();
    EXPECT_EQ(actionsOf(operation.GetCapability(set.partner)), (Actions{{Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP, false}}));
}

// Re-mirroring sends its joins to the primary's numbers, and each join record names the backup's
// logical drive as the other volume. Both fields must be swapped together to reverse the
// direction, as the roll-back test shows.
TEST(ManageSplitMirrorBackup, ReMirrorJoinsEachPairOnThePrimarysLogicalDrive)
{
    SplitSet set;
    // Gives logical drive 0 a flag byte with two bits set. Clearing only 0x02 from 0x03 leaves
    // 0x01, which the last check looks for; a byte overwritten with zero would be noticed.
    set.answerRecord(0, 0x03);
    ASSERT_EQ(statusOf(set.act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR)), Result::ATTR_VALUE_STATUS_SUCCESS);
    // Each pair is read and joined before the next pair is read. A failure on a later pair
    // therefore leaves the earlier ones joined.
    EXPECT_EQ(set.sent(), (Sent{{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}, {SENSE_CONFIGURATION, 1}, {JOIN_SPLIT, 1}}));
    const std::vector<ReadsTest::TolkSent> joins = set.stub.sentWith(JOIN_SPLIT);
    for (std::size_t i = 0; i < joins.size(); ++i) {
        SCOPED_TRACE(i);
        const LOGICAL_DRIVE_CONFIG record = recordOf(joins[i]);
        EXPECT_EQ(record.wOtherVolumeDriveNumber, PARTNER_OFFSET + i);
        EXPECT_EQ(record.bBreakUpFlags, 0x02);
        EXPECT_EQ(record.wFaultToleranceMode, 2);
        EXPECT_EQ(record.wDrivesConsumedForFaultTolerance, 7) << "kept as read";
        // The count and the map must agree: 0x0F has bits 0 to 3 set, the drives of both halves,
        // which makes four. The map goes into the big field and the older 32-bit field is cleared.
        EXPECT_EQ(record.wAssignedDrives, 4);
        EXPECT_EQ(record.dwDriveAssignmentMap, 0u);
        EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0x0F);
        EXPECT_EQ(record.dwOtherVolumeSignature, 0u);
        EXPECT_EQ(record.dwBackupTimestamp, 0u);
        EXPECT_EQ(record.bLogicalDriveProperty & 0x02, 0);
        // The signature differs for each logical drive, so this also proves that the second join
        // was built from the record read for logical drive 1 and not from the first one reused.
        EXPECT_EQ(record.dwSignature, 0x5AFE0000U + i) << "the rest as read";
    }
    EXPECT_EQ(recordOf(joins[0]).bBIOSDisableFlag, 0x01) << "only the hidden bit cleared";
}

// The reverse of re-mirroring: the commands go to 10 and 11, and the records name 0 and 1 as the
// other volumes.
TEST(ManageSplitMirrorBackup, RollBackJoinsThePairsOnTheBackupsLogicalDrives)
{
    SplitSet set;
    ASSERT_EQ(statusOf(set.act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK)), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(set.sent(), (Sent{{SENSE_CONFIGURATION, 10}, {JOIN_SPLIT, 10}, {SENSE_CONFIGURATION, 11}, {JOIN_SPLIT, 11}}));
    const std::vector<ReadsTest::TolkSent> joins = set.stub.sentWith(JOIN_SPLIT);
    for (std::size_t i = 0; i < joins.size(); ++i) {
        EXPECT_EQ(recordOf(joins[i]).wOtherVolumeDriveNumber, i);
        // Roll-back sends 0x0E where re-mirroring sends 0x02, that is, the same bit with 0x0C
        // added. Apart from the swapped numbers, this is the difference these tests pin between
        // the two joins.
        EXPECT_EQ(recordOf(joins[i]).bBreakUpFlags, 0x0E);
    }
}

// The action is performed on the primary, yet the primary's logical drives are neither read nor
// written. The backup's two are each read and written back with SET_CONFIGURATION, and no join is
// sent.
TEST(ManageSplitMirrorBackup, ActivatingRewritesTheBackupsLogicalDrivesAlone)
{
    SplitSet set;
    set.answerRecord(10, 0x03);
    ASSERT_EQ(statusOf(set.act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP)), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(set.sent(), (Sent{{SENSE_CONFIGURATION, 10}, {SET_CONFIGURATION, 10}, {SENSE_CONFIGURATION, 11}, {SET_CONFIGURATION, 11}}));
    const LOGICAL_DRIVE_CONFIG record = recordOf(set.stub.sentWith(SET_CONFIGURATION).at(0));
    // Clearing the other volume's signature removes the record's reference to its former partner.
    // The break-up flags stay as read here, unlike in a join, which sets them.
    EXPECT_EQ(record.dwOtherVolumeSignature, 0u);
    EXPECT_EQ(record.bBIOSDisableFlag, 0x01);
    EXPECT_EQ(record.bBreakUpFlags, 1) << "as read";
}

// The version stamp keeps the alignment of a record of the extended version only.
TEST(ManageSplitMirrorBackup, EachRecordSentIsStampedWithItsVersion)
{
    // This switch is a static member shared by the whole process, so it is set back at the end and
    // the tests that run afterwards see the alignment support off.
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = true;
    for (const char* action : {Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP, Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR}) {
        for (const std::uint8_t version : {4, 15}) {
            SCOPED_TRACE(std::string(action) + " " + std::to_string(version));
            SplitSet set;
            LOGICAL_DRIVE_CONFIG read{};
            read.bConfigModMajorVer = version;
            read.bLogicalDriveAlignment = 1;
            // All four logical drives get the same record because the two actions read different
            // ones: activation reads 10 and 11, re-mirroring reads 0 and 1.
            for (std::uint16_t number : {0, 1, 10, 11})
                set.stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(read), number);
            ASSERT_TRUE(set.act(action).IsSuccess());
            const std::uint8_t opcode = std::string(action) == Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR ? JOIN_SPLIT : SET_CONFIGURATION;
            const LOGICAL_DRIVE_CONFIG sent = recordOf(set.stub.sentWith(opcode).at(0));
            LOGICAL_DRIVE_CONFIG expected = read;
            // The expectation comes from running the stamp on a copy of the record that was read,
            // with the extended flag set for version 15 only. The version numbers themselves are
            // thus not written into the test.
            Schema::LogicalDrive::setConfigModVersion(*set.array, expected, version == 15);
            EXPECT_EQ(sent.bConfigModMajorVer, expected.bConfigModMajorVer);
            // Guards the split between the two kinds of record: 15 must stay 15, and a record read
            // as 4 must not come out as 15.
            EXPECT_EQ(sent.bConfigModMajorVer == 15, version == 15);
            EXPECT_EQ(sent.bGUIMajorVer, expected.bGUIMajorVer);
            EXPECT_EQ(sent.bGUIMinorVer, expected.bGUIMinorVer);
            EXPECT_EQ(sent.bGUIOptions, expected.bGUIOptions);
        }
    }
    Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport = false;
}

TEST(ManageSplitMirrorBackup, AnOrphanCanOnlyBeActivated)
{
    SplitSet set;
    set.orphan();
    ASSERT_EQ(statusOf(set.act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP, set.partner)), Result::ATTR_VALUE_STATUS_SUCCESS);
    EXPECT_EQ(set.sent(), (Sent{{SENSE_CONFIGURATION, 10}, {SET_CONFIGURATION, 10}, {SENSE_CONFIGURATION, 11}, {SET_CONFIGURATION, 11}}));
    // Each refused action gets a new set, so the commands of the successful activation above
    // cannot hide an unwanted one here.
    for (const char* action : {Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR, Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ROLLBACK}) {
        SplitSet other;
        other.orphan();
        const Core::OperationReturn result = other.act(action, other.partner);
        EXPECT_EQ(statusOf(result), Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID) << action;
        // The refusal comes before the first read: not even a SENSE_CONFIGURATION may be recorded.
        EXPECT_TRUE(other.stub.tolk.empty()) << action;
    }
}

// Action values are compared exactly, so a difference in letter case makes the value invalid, as
// does an empty string. Only an argument that was not given counts as missing. In all three cases
// the result names the argument concerned.
TEST(ManageSplitMirrorBackup, AMissingOrUnknownActionSendsNothing)
{
    struct Case {
        const char* action;
        const char* status;
    };
    const Case cases[] = {
        {nullptr, Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING},
        {"ATTR_VALUE_SPLIT_MIRROR_ACTION_remirror", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
        {"", Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID},
    };
    for (const Case& c : cases) {
        SplitSet set;
        const Core::OperationReturn result = set.act(c.action);
        EXPECT_EQ(statusOf(result), c.status);
        EXPECT_EQ(std::string(result.GetValueFor(Result::ATTR_NAME_ARGUMENT_NAME).c_str()), Names::ATTR_NAME_SPLIT_MIRROR_ACTION);
        EXPECT_TRUE(set.stub.tolk.empty());
    }
}

TEST(ManageSplitMirrorBackup, AFailedReadOfTheSecondPairKeepsTheFirstJoined)
{
    SplitSet set;
    // The read fails for logical drive 1 only, so the first pair passes and the walk stops at the
    // second. No command follows to undo the first join.
    set.stub.fail(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, 1);
    const Core::OperationReturn result = set.act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(set.sent(), (Sent{{SENSE_CONFIGURATION, 0}, {JOIN_SPLIT, 0}, {SENSE_CONFIGURATION, 1}}));
}

// Activation started from the primary must find the backup first, so it fails like re-mirroring.
// The status is a failure with a reason, whereas an action that does not suit an orphan is an
// invalid argument. One set serves both actions, as neither may send anything.
TEST(ManageSplitMirrorBackup, APrimaryWhoseBackupNoLongerMatchesSendsNothing)
{
    SplitSet set;
    publish(*set.drives[11], DriveNames::ATTR_NAME_LOGICAL_DRIVE_TYPE, DriveNames::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA);
    for (const char* action : {Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR, Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_ACTIVATE_BACKUP}) {
        const Core::OperationReturn result = set.act(action);
        EXPECT_EQ(statusOf(result), Result::ATTR_VALUE_STATUS_FAILURE) << action;
        EXPECT_EQ(std::string(result.GetValueFor(Result::ATTR_NAME_OPERATION_FAILURE_REASON).c_str()),
                  Reason::ATTR_VALUE_UNAVAILABLE_REASON_MATCHING_ARRAY_NOT_FOUND);
    }
    EXPECT_TRUE(set.stub.tolk.empty());
}

TEST(ManageSplitMirrorBackup, ALargeControllerGetsTheJoinedMapAtTheExtendedPlace)
{
    SplitSet set(256);
    ASSERT_EQ(statusOf(set.act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR)), Result::ATTR_VALUE_STATUS_SUCCESS);
    const ReadsTest::TolkSent join = set.stub.sentWith(JOIN_SPLIT).at(0);
    // The extended map adds one bit for each possible drive: 256 drives / 8 bits gives 32 bytes
    // behind the 512 of the record.
    ASSERT_EQ(join.data.size(), 512u + 32u);
    const LOGICAL_DRIVE_CONFIG record = recordOf(join);
    EXPECT_EQ(record.dwDriveAssignmentMap, 0u);
    // Exactly one place may hold the map. On a large controller both fields inside the record are
    // zero, and drives 0 to 3 appear as 0x0F in the first byte behind it.
    EXPECT_EQ(record.pbBigDriveAssignmentMap[0], 0);
    EXPECT_EQ(join.data[512], 0x0F);
    EXPECT_EQ(join.data[512 + 31], 0) << "the rest of the extended map clear";
}

TEST(ManageSplitMirrorBackup, AnExtendedPlaceOutsideTheRecordSendsNoJoin)
{
    SplitSet set(256);
    LOGICAL_DRIVE_CONFIG record{};
    // The offset comes from the record that was read and is checked before it is used for writing:
    // 600 lies beyond the 544 bytes of such a record. The operation must give up without joining
    // this pair or the next.
    record.wOffsetToExtendedDriveAssignmentMap = 600;
    set.stub.answer(ReadsTest::CONTROLLER_HANDLE, SENSE_CONFIGURATION, ReadsTest::bytesOf(record), 0);
    EXPECT_FALSE(set.act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR).IsSuccess());
    EXPECT_TRUE(set.stub.sentWith(JOIN_SPLIT).empty());
}

// Each backup half is RAID 1 with 2000 blocks, which fits 1000 blocks of RAID 0. The join then
// yields three copies, so mode 6 replaces the 2 of a plain mirror, and the consumed drives are
// recalculated as 4 * 2 / 3 = 2 and not kept as read.
TEST(ManageSplitMirrorBackup, NWayMirroringJoinsAMirroredHalfAtThreeCopies)
{
    SplitSet set;
    set.nWay(true);
    for (std::uint16_t number : {10, 11}) {
        publish(*set.drives[number], DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1);
        publish(*set.drives[number], DriveNames::ATTR_NAME_TOTAL_BLOCKS, "2000");
    }
    ASSERT_EQ(statusOf(set.act(Names::ATTR_VALUE_SPLIT_MIRROR_ACTION_REMIRROR)), Result::ATTR_VALUE_STATUS_SUCCESS);
    const LOGICAL_DRIVE_CONFIG record = recordOf(set.stub.sentWith(JOIN_SPLIT).at(0));
    EXPECT_EQ(record.wFaultToleranceMode, 6);
    EXPECT_EQ(record.wAssignedDrives, 4);
    EXPECT_EQ(record.wDrivesConsumedForFaultTolerance, 2) << "two thirds of four, rounded down";
}

} // namespace
