/*
 * Runs the deletion of a single logical drive against a stubbed controller and checks the commands
 * sent, the array's drive maps and the settings log. The tests follow the operation outward from
 * the plain case: closing the gap left behind, releasing spares that no remaining drive can use,
 * restoring defaults before the controller's only logical drive goes, and destroying a cache
 * before its pair is deleted. Fixtures build the tree and publish the attributes the operation
 * decides by, and planted failures show that the maps change only after the controller accepted
 * the deletion. The last test reads the operation's capability tree without performing anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Any.h"
#include "core/DeviceAssociation.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ControllerReadNames.h"
#include "operations/config_maintenance/WriteDeleteLogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

namespace {

using namespace DeletionTest;

namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
using Command = std::pair<std::uint8_t, std::uint32_t>;

// These codes are expected in the upper half of the destroy command's address, above the logical
// drive number.
constexpr std::uint32_t DESTROY_FORCED = 2;
constexpr std::uint32_t DESTROY_SAFE = 3;

// A null destroyType sets no argument at all, which is a different case from an argument with an
// unknown value: the first means forced, the second is refused.
Core::OperationReturn deleteDrive(Schema::LogicalDrive& drive, const char* destroyType = nullptr)
{
    Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteDeleteLogicalDrive);
    if (destroyType != nullptr)
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET,
            Core::Attribute(Common::string(DriveNames::ATTR_NAME_CACHE_DESTROY_TYPE), Core::AttributeValue(destroyType))));
    return drive.PerformOperation(operation);
}

// Array A of the controller with logical drives 0 and 1 (its last), its spare drive 7 and
// array B with logical drive 2.
struct TwoArrays : ::testing::Test {
    TwoArrays()
    {
        tree.controller->offer(SETTINGS, tree.log);
        a = tree.addArray(0, {0, 1});
        first = tree.addLogicalDrive(*a, 0, 0);
        // The higher offset makes this the array's last drive, so deleting it leaves no gap, while
        // deleting the drive at offset 0 does.
        last = tree.addLogicalDrive(*a, 1, 1000);
        publish(*a, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "1");
        // Array B keeps a logical drive on the controller, so deleting one drive of A does not
        // bring the defaults back.
        b = tree.addArray(1, {2});
        other = tree.addLogicalDrive(*b, 2);
    }

    // A spare is recorded in three places: the physical drive itself, the array's spare map and
    // the array's spare association. A release has to undo all of them, so the tests check each
    // one.
    void giveSpare(std::uint16_t deviceNumber)
    {
        spare = SchemaTest::Attach(*tree.controller, Common::shared_ptr<Schema::PhysicalDrive>(new Schema::PhysicalDrive(
                                                         0x6000, deviceNumber, Schema::PhysicalDrive::DRIVE_TYPE_DATA)));
        // Works on a copy of the map and stores it back, which keeps bits that were already set.
        PhysicalDriveMap spares(a->getSpareDriveMap());
        spares.setDrive(deviceNumber);
        a->setSpareDriveMap(spares);
        Common::shared_ptr<Core::DeviceAssociation> association(
            new Core::DeviceAssociation(Common::string(ArrayNames::ASSOCIATION_SPARE_DRIVE)));
        association->PublishDevice(spare);
        a->PublishAssociation(association);
    }

    Tree tree;
    Common::shared_ptr<Schema::Array> a;
    Common::shared_ptr<Schema::Array> b;
    Common::shared_ptr<Schema::LogicalDrive> first;
    Common::shared_ptr<Schema::LogicalDrive> last;
    Common::shared_ptr<Schema::LogicalDrive> other;
    Common::shared_ptr<Schema::PhysicalDrive> spare;
};

TEST_F(TwoArrays, OneOfSeveralGoesWithoutSettingChanges)
{
    EXPECT_TRUE(deleteDrive(*last).IsSuccess());
    // Two commands are the whole deletion; nothing is sent to move drive 0, which lies before the
    // deleted one.
    EXPECT_EQ(tree.configurationCommands(), (std::vector<Command>{{READ_CONFIGURATION, 1}, {WRITE_CONFIGURATION, 1}}));
    EXPECT_TRUE(tree.log.performs.empty());
    EXPECT_FALSE(a->getLogicalDriveMap().isDriveSet(1));
    EXPECT_TRUE(a->getLogicalDriveMap().isDriveSet(0));
}

// A drive deleted before the array's last one leaves a gap, which the array's plan closes:
// the later drive is read and written again at the start of the array.
TEST_F(TwoArrays, TheGapOfADriveBeforeOthersIsClosed)
{
    // The plan needs these sizes to place the remaining drive. With offsets 0 and 1000 and 1000
    // blocks per drive the two lie back to back, so removing the first frees the start of the
    // array.
    publish(*a, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE, "100000");
    publish(*a, ArrayNames::ATTR_NAME_PHYSICAL_DRIVE_BLOCK_SIZE, "512");
    for (const auto& drive : {first, last}) {
        publish(*drive, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE, "1000");
        publish(*drive, DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_0);
        publish(*drive, DriveNames::ATTR_NAME_STRIPE_SIZE, "256");
        publish(*drive, DriveNames::ATTR_NAME_SECTORS, "32");
        publish(*drive, DriveNames::ATTR_NAME_BLOCK_SIZE, "512");
    }
    EXPECT_TRUE(deleteDrive(*first).IsSuccess());
    using Sent = std::vector<std::pair<std::uint8_t, std::uint32_t>>;
    // Built from the full list of sent commands, with the logical drive number cut out of the low
    // 16 bits of the unit.
    Sent sent;
    for (const ReadsTest::TolkSent& command : tree.stub.tolk)
        sent.emplace_back(command.opcode, command.unit & 0xFFFF);
    // Both closing commands name drive 1, the survivor, and they must be the last ones sent: the
    // move may start only after drive 0 is gone.
    const Sent closing = {{READ_CONFIGURATION, 1}, {0x54, 1}};
    // Guards the end() - 2 below against a list that is too short.
    ASSERT_GE(sent.size(), closing.size());
    EXPECT_EQ(Sent(sent.end() - 2, sent.end()), closing);
}

TEST_F(TwoArrays, AFailedDeletionLeavesTheArrayMapAsTheControllerStillIs)
{
    tree.failWrite(1);
    const Core::OperationReturn result = deleteDrive(*last);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_SENSE_KEY), "5");
    // The map bit may be cleared only after a successful write; otherwise the tree would show a
    // drive as gone that the controller still has.
    EXPECT_TRUE(a->getLogicalDriveMap().isDriveSet(1));
}

// What becomes of the array's spare after the deletion of logical drive 1.
struct SpareCase {
    const char* name;
    // A missing level is its own case: it must not be read as RAID 0, because that would release
    // the spares.
    const char* remainingRaid; // of logical drive 0; nullptr: published by nobody
    bool predictiveSpareRebuild;
    bool released;
};

void PrintTo(const SpareCase& c, std::ostream* out) { *out << c.name; }

// Spares are released when the drive left is RAID 0 and predictive spare rebuild is off. Fault
// tolerance, an unknown level or the rebuild setting each keep them on their own.
const SpareCase SPARE_CASES[] = {
    {"EveryDriveLeftIsRaid0", DriveNames::ATTR_VALUE_RAID_0, false, true},
    {"ADriveLeftWithFaultTolerance", "ATTR_VALUE_RAID_5", false, false},
    {"ADriveLeftWithoutARaidLevel", nullptr, false, false},
    {"PredictiveSpareRebuildIsOn", DriveNames::ATTR_VALUE_RAID_0, true, false},
};

// Adds the parameter to the existing fixture, so the cases start from the same two arrays as the
// plain tests.
struct SpareRelease : TwoArrays, ::testing::WithParamInterface<SpareCase> {};

TEST_P(SpareRelease, SparesGoOnlyWhenNoDriveLeftCanUseThem)
{
    const SpareCase& c = GetParam();
    giveSpare(7);
    // The drive starts out typed as a spare, so that the change to unassigned is visible when the
    // release happens.
    publish(*spare, PhysicalNames::ATTR_NAME_DRIVE_TYPE, "ATTR_VALUE_DRIVE_TYPE_SPARE");
    if (c.remainingRaid != nullptr)
        publish(*first, DriveNames::ATTR_NAME_RAID, c.remainingRaid);
    // The setting is published as a private attribute of the controller, not of the array, so it
    // holds for the spares of both arrays.
    if (c.predictiveSpareRebuild)
        tree.controller->PublishPrivateAttribute(Core::PrivateAttribute(
            Common::string(ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD),
            Common::Any(Common::string(ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED))));
    // If the deletion itself failed, the checks on the spare would say nothing, so the test stops
    // here.
    ASSERT_TRUE(deleteDrive(*last).IsSuccess());
    // Compares two truth values: the drive must be unassigned exactly when the case expects a
    // release.
    EXPECT_EQ(spare->GetValueFor(PhysicalNames::ATTR_NAME_DRIVE_TYPE) == PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED, c.released);
    EXPECT_EQ(a->getSpareDriveMap().isDriveSet(7), !c.released);
    EXPECT_EQ(a->HasAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE), !c.released);
    // The two commands are the read and write of the deletion, in released and kept cases alike; a
    // release changes the tree only.
    EXPECT_EQ(tree.configurationCommands().size(), 2u) << "the release sends nothing";
}

INSTANTIATE_TEST_SUITE_P(Cases, SpareRelease, ::testing::ValuesIn(SPARE_CASES),
                         [](const ::testing::TestParamInfo<SpareCase>& info) { return std::string(info.param.name); });

TEST_F(TwoArrays, TheSparesOfAnArrayLeftEmptyAreNotTouched)
{
    giveSpare(7);
    // With array B emptied first, the final deletion below removes the controller's only remaining
    // logical drive.
    ASSERT_TRUE(deleteDrive(*other).IsSuccess());
    // No RAID level is published here, so the drive left behind keeps the spares, as in the case
    // without a level. They are still in place when the last drive goes.
    ASSERT_TRUE(deleteDrive(*first).IsSuccess());
    ASSERT_TRUE(deleteDrive(*last).IsSuccess());
    // An array without logical drives gives no ground for a release, so the association and the
    // map bit both stay.
    EXPECT_TRUE(a->HasAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE));
    EXPECT_TRUE(a->getSpareDriveMap().isDriveSet(7));
}

// The controller's only logical drive: the defaults come back before it goes.
struct OnlyDrive : ::testing::Test {
    OnlyDrive()
    {
        tree.controller->offer(SETTINGS, tree.log);
        array = tree.addArray(0, {0});
        // Number 3 differs from the array's number 0, so the two cannot be confused in the
        // deletion list.
        drive = tree.addLogicalDrive(*array, 3);
        publish(*array, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "3");
    }
    Tree tree;
    Common::shared_ptr<Schema::Array> array;
    Common::shared_ptr<Schema::LogicalDrive> drive;
};

TEST_F(OnlyDrive, TheDefaultsAreRestoredFirst)
{
    EXPECT_TRUE(deleteDrive(*drive).IsSuccess());
    EXPECT_EQ(tree.log.performed(), SETTINGS);
    // The last setting saw no command, and the count cannot fall, so the earlier settings ran
    // before the deletion too.
    EXPECT_EQ(tree.log.performs.back().commandsBefore, 0u);
    EXPECT_EQ(tree.deleted(), std::vector<std::uint32_t>{3});
}

TEST_F(OnlyDrive, AFailingSettingDeletesNothing)
{
    // The error must name this setting, and neither the read nor the write of the deletion may
    // have been sent.
    tree.log.failing.insert(Settings::OPERATION_WRITE_MANAGE_SSP_STATE);
    const Core::OperationReturn result = deleteDrive(*drive);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(Interface::ConfigMod::OperationReturn::ATTR_NAME_FAILED_OPERATION_NAME),
              Settings::OPERATION_WRITE_MANAGE_SSP_STATE);
    EXPECT_TRUE(tree.configurationCommands().empty());
    EXPECT_TRUE(array->getLogicalDriveMap().isDriveSet(3));
}

// A cached logical drive (0, on array A) and its cache logical drive (1, on the cache array):
// the argument chooses how the cache is destroyed.
struct DestroyCase {
    const char* name;
    const char* argument; // nullptr: none given
    bool accepted;
    // Read only when the argument is accepted; the refused row carries 0 as a filler.
    std::uint32_t destroy;
};

void PrintTo(const DestroyCase& c, std::ostream* out) { *out << c.name; }

const DestroyCase DESTROY_CASES[] = {
    {"NoArgumentIsForced", nullptr, true, DESTROY_FORCED},
    {"Forced", DriveNames::ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED, true, DESTROY_FORCED},
    {"Safe", DriveNames::ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE, true, DESTROY_SAFE},
    {"AnyOtherValueIsInvalid", "ATTR_VALUE_CACHE_DESTROY_TYPE_GENTLE", false, 0},
};

class CacheDestroy : public ::testing::TestWithParam<DestroyCase> {};

TEST_P(CacheDestroy, TheArgumentChoosesTheDestroy)
{
    const DestroyCase& c = GetParam();
    Tree tree;
    auto data = tree.addArray(0, {0});
    auto cache = tree.addArray(1, {1}, true);
    auto cached = tree.addLogicalDrive(*data, 0);
    Tree::pair(*cached, *tree.addLogicalDrive(*cache, 1));
    const Core::OperationReturn result = deleteDrive(*cached, c.argument);
    // A refused argument is reported by name before any command goes out, so the controller's
    // state is the same as before the call.
    if (!c.accepted) {
        EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_STATUS), ResultNames::ATTR_VALUE_STATUS_ARGUMENT_INVALID);
        EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_ARGUMENT_NAME), DriveNames::ATTR_NAME_CACHE_DESTROY_TYPE);
        EXPECT_TRUE(tree.stub.tolk.empty());
        return;
    }
    EXPECT_TRUE(result.IsSuccess());
    const std::vector<ReadsTest::TolkSent> destroys = tree.stub.sentWith(SSD_CACHE);
    ASSERT_EQ(destroys.size(), 1u);
    // The type sits above bit 16 and the cache drive below it: forced gives 0x20001 and safe gives
    // 0x30001.
    EXPECT_EQ(destroys[0].address, (c.destroy << 16) | 1u) << "names the cache logical drive";
    // Although drive 0 was the one asked for, its cache drive is deleted as well, and before it.
    EXPECT_EQ(tree.deleted(), (std::vector<std::uint32_t>{1, 0})) << "the cache logical drive goes first";
}

INSTANTIATE_TEST_SUITE_P(Cases, CacheDestroy, ::testing::ValuesIn(DESTROY_CASES),
                         [](const ::testing::TestParamInfo<DestroyCase>& info) { return std::string(info.param.name); });

TEST(CacheDestroyFailure, AFailedDestroyDeletesNeitherMember)
{
    Tree tree;
    auto data = tree.addArray(0, {0});
    auto cache = tree.addArray(1, {1}, true);
    auto cached = tree.addLogicalDrive(*data, 0);
    Tree::pair(*cached, *tree.addLogicalDrive(*cache, 1));
    publish(*data, ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, "0");
    // Only the destroy on logical drive 1 fails, so an attempt to go on would show up as a
    // deletion.
    tree.stub.fail(CONTROLLER_HANDLE, SSD_CACHE, 1);
    const Core::OperationReturn result = deleteDrive(*cached);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_SENSE_KEY), "5");
    EXPECT_TRUE(tree.deleted().empty());
    // The data drive stays in its array's map because the operation stopped before its turn.
    EXPECT_TRUE(data->getLogicalDriveMap().isDriveSet(0));
}

// The capability offers the destroy types only to a member of a caching pair whose cache
// writes back.
TEST(DeleteLogicalDriveCapability, OnlyAWriteBackCachingPairMemberTakesTheDestroyType)
{
    struct Case {
        const char* association;
        const char* policy;
        bool offered;
    };
    // Either member of the pair qualifies, and so do both write-back policies. A write-through
    // policy or a missing association is enough to withdraw the argument.
    const Case cases[] = {
        {DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE, true},
        {DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKUNSAFE, true},
        {DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITETHROUGH, false},
        {nullptr, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE, false},
    };
    for (const Case& c : cases) {
        Tree tree;
        auto drive = tree.addLogicalDrive(*tree.addArray(0, {0}), 0);
        if (c.association != nullptr)
            publish(*drive, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, c.association);
        publish(*drive, DriveNames::ATTR_NAME_CACHE_WRITE_POLICY, c.policy);
        Operations::WriteDeleteLogicalDrive operation;
        const Common::shared_ptr<Core::Capability> root = operation.GetCapability(drive);
        std::vector<std::string> instances;
        // The root's children stand for arguments and their children for the values offered.
        // Without an offered argument neither loop runs and the list stays empty, which is what
        // the last two cases expect.
        for (auto cls = root->BeginCapability(); cls != root->EndCapability(); ++cls) {
            EXPECT_EQ((*cls)->GetValueFor(Interface::MAVEMod::Capability::ATTR_NAME_ATTRIBUTE_NAME),
                      DriveNames::ATTR_NAME_CACHE_DESTROY_TYPE);
            for (auto instance = (*cls)->BeginCapability(); instance != (*cls)->EndCapability(); ++instance)
                instances.push_back((*instance)->GetValueFor(DriveNames::ATTR_NAME_CACHE_DESTROY_TYPE).c_str());
        }
        const std::vector<std::string> expected =
            c.offered ? std::vector<std::string>{DriveNames::ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED,
                                                 DriveNames::ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE}
                      : std::vector<std::string>{};
        // The order counts as well: forced is listed before safe.
        EXPECT_EQ(instances, expected) << (c.association ? c.association : "none") << " " << c.policy;
    }
}

}  // namespace
