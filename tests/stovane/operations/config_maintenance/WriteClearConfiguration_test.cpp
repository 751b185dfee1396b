/*
 * Runs the clear-configuration operation against a controller tree built in memory and checks what
 * it sends, in what order, and what it leaves marked. The fixture's tree carries both the settings
 * log and the command stub, so a test can compare settings that ran with deletions that were sent.
 * A clear goes through the settings, then the deletions, then the marking of arrays, and a failure
 * in one stage keeps the later ones from happening. The last part changes one healthy tree per
 * case and asks the operation's filter which reason it gives.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interface/ConfigMaintenanceNames.h"
#include "operations/config_maintenance/WriteClearConfiguration.h"
#include "operations/framework/UnreadInformation.h"
#include "schema/PhysicalDrive.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

namespace {

using namespace DeletionTest;

namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
namespace Reasons = Interface::ConfigMod::UnavailableOperationReason;
namespace StorageReasons = Interface::StorageMod::UnavailableOperationReason;
namespace ReasonNames = Interface::MAVEMod::UnavailableOperationReason;

constexpr std::uint8_t CACHE_STATUS = 0xC1;

// Builds a new operation for each call, so a second clear in the same test starts without state
// from the first.
Core::OperationReturn clear(Core::Device& controller)
{
    return controller.PerformOperation(Common::shared_ptr<Core::DeviceOperation>(new Operations::WriteClearConfiguration));
}

// Asks only the filter and performs nothing, so the tree and the log stay as the case left them.
Core::FilterReturn filterOf(const Common::shared_ptr<Core::Device>& controller)
{
    Operations::WriteClearConfiguration operation;
    return operation.GetFilter()->Apply(controller);
}

// A configured controller: arrays A (logical drives 0 at offset 500 and 1 at 0) and B
// (logical drive 2 at 100), a good physical drive and a logical-drive count.
struct Configured : ::testing::Test {
    Configured()
    {
        // Ties the settings to the tree's log. The tests read from that log which settings ran,
        // and make one fail by putting its name into the log's failing set.
        tree.controller->offer(SETTINGS, tree.log);
        publish(*tree.controller, ControllerNames::ATTR_NAME_LOGICAL_DRIVE_COUNT, "3");
        drive = SchemaTest::Attach(*tree.controller, Common::shared_ptr<Schema::PhysicalDrive>(new Schema::PhysicalDrive(0x6000, 0, 0)));
        // The filter wants at least one good physical drive; the case NoGoodPhysicalDrive
        // overwrites this value to show it.
        publish(*drive, PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_OK);
        a = tree.addArray(0, {0});
        b = tree.addArray(1, {1});
        // The index in this vector equals the logical drive number, which the filter cases rely
        // on. The offsets make the order by offset 1, 2, 0, which differs from the order by number
        // and also jumps from array A to B and back.
        drives = {tree.addLogicalDrive(*a, 0, 500), tree.addLogicalDrive(*a, 1, 0), tree.addLogicalDrive(*b, 2, 100)};
        // A logical drive that lacks this attribute counts as not deleteable for the filter, so it
        // has to be published on all three, not just left out to mean unused.
        for (const auto& logicalDrive : drives)
            publish(*logicalDrive, DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, DriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE);
    }
    // Declared before the handles below, so it is built first and destroyed last.
    Tree tree;
    Common::shared_ptr<Schema::PhysicalDrive> drive;
    Common::shared_ptr<Schema::Array> a;
    Common::shared_ptr<Schema::Array> b;
    std::vector<Common::shared_ptr<Schema::LogicalDrive>> drives;
};

TEST_F(Configured, SettingsFirstThenEveryLogicalDriveByOffsetThenEveryArrayMarked)
{
    const Core::OperationReturn result = clear(*tree.controller);
    EXPECT_TRUE(result.IsSuccess());
    EXPECT_EQ(tree.log.performed(), SETTINGS);
    // The last setting is enough to look at: if no command had gone out before it, none had gone
    // out before the earlier ones.
    EXPECT_EQ(tree.log.performs.back().commandsBefore, 0u) << "the settings run before anything is deleted";
    // Offsets 0, 100 and 500 belong to drives 1, 2 and 0. Working array by array would have given
    // 1, 0, 2 instead.
    EXPECT_EQ(tree.deleted(), (std::vector<std::uint32_t>{1, 2, 0}));
    EXPECT_TRUE(a->isMarkedForDeletion());
    EXPECT_TRUE(b->isMarkedForDeletion());
    // A successful clear only marks the arrays. Their children stay in the tree, so code that runs
    // right after a clear still sees the deleted logical drives.
    EXPECT_NE(a->BeginChild(), a->EndChild()) << "the logical drives leave the tree at the next re-enumeration";
}

// The settings before the failing one stay changed; nothing is deleted.
TEST_F(Configured, AFailingSettingDeletesAndMarksNothingAndNamesTheSetting)
{
    tree.log.failing.insert(Settings::OPERATION_WRITE_SET_DRIVE_WRITE_CACHE);
    const Core::OperationReturn result = clear(*tree.controller);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(Interface::ConfigMod::OperationReturn::ATTR_NAME_FAILED_OPERATION_NAME),
              Settings::OPERATION_WRITE_SET_DRIVE_WRITE_CACHE);
    // The list ends after two entries, so the settings that follow the failing one are not tried.
    EXPECT_EQ(tree.log.performed(), (std::vector<std::string>{SETTINGS[0], SETTINGS[1]}));
    EXPECT_TRUE(tree.stub.tolk.empty());
    EXPECT_FALSE(a->isMarkedForDeletion());
    EXPECT_FALSE(b->isMarkedForDeletion());
}

TEST_F(Configured, AFailedDeletionStopsThereAndMarksNoArray)
{
    // Drive 2 is second in offset order, so one deletion succeeds before the failure and drive 0
    // is still waiting after it.
    tree.failWrite(2);
    const Core::OperationReturn result = clear(*tree.controller);
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_SENSE_KEY), "5");
    // The refused deletion of drive 2 is in the list because the stub records what was sent, not
    // what succeeded; drive 0 is missing because the run stopped.
    EXPECT_EQ(tree.deleted(), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(tree.log.performed(), SETTINGS) << "the settings stay at their defaults";
    // Array A has lost drive 1 by now and still is not marked: marking waits until the deletions
    // have all succeeded.
    EXPECT_FALSE(a->isMarkedForDeletion());
    EXPECT_FALSE(b->isMarkedForDeletion());
}

// The defaults the settings get back come from what discovery read: with a read missing, the
// clear could not make a healthy clear's change, so it changes nothing.
TEST_F(Configured, AControllerWithAnUnreadInformationReadIsNotCleared)
{
    Operations::markUnread(*tree.controller, CACHE_STATUS, Operations::ReadFault::NOT_VALID);
    EXPECT_FALSE(clear(*tree.controller).IsSuccess());
    EXPECT_TRUE(tree.stub.tolk.empty());
    // The refusal comes before the first setting, not just before the first deletion.
    EXPECT_TRUE(tree.log.performs.empty());
    EXPECT_FALSE(a->isMarkedForDeletion());
}

TEST_F(Configured, ACacheArrayIsClearedBeforeTheDataArrays)
{
    auto cache = tree.addArray(2, {2}, true);
    auto cacheDrive = tree.addLogicalDrive(*cache, 3, 0);
    publish(*cacheDrive, DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, DriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE);
    // Pairs data drive 2 with the cache drive, so the clear meets a cached drive and its cache in
    // one run.
    Tree::pair(*drives[2], *cacheDrive);
    EXPECT_TRUE(clear(*tree.controller).IsSuccess());
    // Cache drive 3 goes first although data drive 1 has the same offset 0. Drive 2 comes after
    // drive 0 here, even though its offset 100 is below 500, so the plain offset order of the test
    // without a cache array does not carry over.
    EXPECT_EQ(tree.deleted(), (std::vector<std::uint32_t>{3, 1, 0, 2}));
    EXPECT_TRUE(cache->isMarkedForDeletion());
}

TEST(ClearStorageSystem, AStorageSystemIsClearedAsAnArrayController)
{
    using OfferingStorageSystem = Offering<Schema::StorageSystem>;
    ReadsTest::ControllerStub stub;
    Schema::StorageSystem::ControllerInfo first;
    first.handle = CONTROLLER_HANDLE;
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    auto system = SchemaTest::Attach(*root, Common::shared_ptr<OfferingStorageSystem>(
                                                new OfferingStorageSystem(first, 32, 128, "CHASSIS", "PRODUCT", "FIBRE")));
    SettingsLog log;
    system->offer(SETTINGS, log);
    // The logical drive map names drive 5, the number of the logical drive attached below; the two
    // have to agree for the array and its child to describe one configuration.
    auto array = SchemaTest::Attach(*system, Common::shared_ptr<Schema::Array>(new Schema::Array(
                                                 0, LogicalDriveMap(ReadsTest::DriveBits(8, {5})),
                                                 PhysicalDriveMap(ReadsTest::DriveBits(32, {0})), PhysicalDriveMap(),
                                                 PhysicalDriveMap(), PhysicalDriveMap(), PhysicalDriveMap(), {}, 0, false)));
    SchemaTest::Attach(*array, Common::shared_ptr<Schema::LogicalDrive>(
                                   new Schema::LogicalDrive(5, "0", "0", "0", "0", 0x5005, false, "")));
    EXPECT_TRUE(clear(*system).IsSuccess());
    EXPECT_EQ(log.performed(), SETTINGS);
    const std::vector<ReadsTest::TolkSent> writes = stub.sentWith(WRITE_CONFIGURATION);
    ASSERT_EQ(writes.size(), 1u);
    // Only the low byte of the unit is compared, since that is where the logical drive number is
    // expected.
    EXPECT_EQ(writes[0].unit & 0xFF, 5u);
    EXPECT_TRUE(array->isMarkedForDeletion());

    // An array controller of the storage system whose information was not all read stops
    // the next clear before anything is sent.
    auto inner = SchemaTest::Attach(*system, Common::shared_ptr<Schema::ArrayController>(
                                                 new Schema::ArrayController(CONTROLLER_HANDLE, 0, 32, 128, "controller")));
    Operations::markUnread(*inner, CACHE_STATUS, Operations::ReadFault::TIMED_OUT);
    // The stub still holds the commands of the first clear, so the check compares the count before
    // and after instead of expecting an empty list.
    const std::size_t sent = stub.tolk.size();
    EXPECT_FALSE(clear(*system).IsSuccess());
    EXPECT_EQ(stub.tolk.size(), sent);
    EXPECT_EQ(log.performed(), SETTINGS) << "no setting ran again";
}

// The filter's answers, each from the first step that fails.
struct FilterCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing; a case
    // that needs a capture would not compile here.
    void (*change)(Configured&);
    const char* reason; // nullptr: available
};

// GoogleTest finds this by argument lookup and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const FilterCase& c, std::ostream* out) { *out << c.name; }

// Two cases break two conditions at once to pin the order of the checks, so dropping the second
// change from them would lose that part of the test.
const FilterCase FILTER_CASES[] = {
    {"AConfiguredLocalController", [](Configured&) {}, nullptr},
    {"ARemoteController",
     [](Configured& c) {
         publish(*c.tree.controller, ControllerNames::ATTR_NAME_LOCATION, ControllerNames::ATTR_VALUE_LOCATION_REMOTE);
         // The count of 0 alone would answer "not configured"; getting "not applicable" shows that
         // the location is checked first.
         publish(*c.tree.controller, ControllerNames::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0");
     },
     ReasonNames::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE},
    {"NoLogicalDriveCounted",
     [](Configured& c) { publish(*c.tree.controller, ControllerNames::ATTR_NAME_LOGICAL_DRIVE_COUNT, "0"); },
     StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED},
    {"NoGoodPhysicalDrive",
     [](Configured& c) { publish(*c.drive, PhysicalNames::ATTR_NAME_STATUS, "ATTR_VALUE_STATUS_FAILED"); },
     StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED},
    {"AControllerInHostBusAdapterMode",
     [](Configured& c) {
         publish(*c.tree.controller, ControllerNames::ATTR_NAME_HBA_MODE_ENABLED, ControllerNames::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
         // Without the attribute, this drive alone would give the not-deleteable reason, so the
         // HBA answer shows that the mode is checked before the logical drives.
         c.drives[0]->UnpublishAttribute(DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS);
     },
     StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE},
    {"ALogicalDriveWithoutTheInUseAttribute",
     [](Configured& c) { c.drives[2]->UnpublishAttribute(DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS); },
     Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE},
    {"ALogicalDriveInUse",
     [](Configured& c) {
         publish(*c.drives[1], DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, DriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_TRUE);
     },
     Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE},
};

// The configured controller outside a test of its own.
struct ConfiguredSetup : Configured {
    // The base class leaves TestBody pure virtual, so an empty one is needed before the fixture
    // can be created as an ordinary object.
    void TestBody() override {}
};

class DeleteableConfigurationFilterTest : public ::testing::TestWithParam<FilterCase> {};

TEST_P(DeleteableConfigurationFilterTest, AnswersWithTheFirstFailingStep)
{
    const FilterCase& c = GetParam();
    // This works because Configured builds its tree in the constructor. Anything moved into SetUp
    // would be skipped, as GoogleTest calls that only on the test it is running.
    ConfiguredSetup setup;
    c.change(setup);
    const Core::FilterReturn answer = filterOf(setup.tree.controller);
    EXPECT_EQ(answer.m_available, c.reason == nullptr);
    if (c.reason == nullptr) {
        // An available answer carries no attributes. The return below also keeps the null reason
        // away from the string comparison.
        EXPECT_EQ(answer.BeginAttribute(), answer.EndAttribute());
        return;
    }
    EXPECT_EQ(answer.GetValueFor(ReasonNames::ATTR_NAME_UNAVAILABLE_REASON), c.reason);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, DeleteableConfigurationFilterTest, ::testing::ValuesIn(FILTER_CASES),
                         [](const ::testing::TestParamInfo<FilterCase>& info) { return std::string(info.param.name); });

}  // namespace
