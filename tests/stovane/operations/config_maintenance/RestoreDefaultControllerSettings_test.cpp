/*
 * Runs `Operations::restoreDefaultControllerSettings` against an in-memory device tree and checks
 * which settings operations it performs, in what order and with what arguments. Each test first
 * offers a choice of settings on the controller, with a log that records what is performed and
 * decides which operations fail, then makes the call and compares the log and the returned
 * attributes. The table covers order and failure, and the tests after it cover the arguments, a
 * storage system as the target, and refusal after unread information.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/Any.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/InformationReadNames.h"
#include "operations/config_maintenance/RestoreDefaultControllerSettings.h"
#include "operations/framework/UnreadInformation.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

namespace {

using namespace DeletionTest;

namespace FailureNames = Interface::ConfigMod::OperationReturn;

// One row of the table: `offered` and `failing` set up the tree, the rest is what must come out.
// `performed` includes the operation that failed, since it was tried before the run stopped.
struct Case {
    const char* name;
    std::vector<std::string> offered;
    std::vector<std::string> failing;
    std::vector<std::string> performed;
    bool success;
    const char* failedOperation; // nullptr: none named
};

// GoogleTest finds this by argument-dependent lookup and prints the name in failure messages
// instead of the raw bytes of the row.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Rows count from 1, so `setting(1)` is `SETTINGS[0]`. Row 0 would wrap to the largest
// `std::size_t`, which `at` rejects.
const std::string& setting(std::size_t row)
{
    return SETTINGS.at(row - 1);
}

// Setting 6 is the one whose failure still leaves a success, while a failure of any earlier one in
// the table ends the run there. With 1 and 3 both failing, only 1 is performed and named. Offering
// 4 before 2 still performs 2 first, so the order comes from the function and not from the order
// of offering.
const Case CASES[] = {
    {"NothingOffered", {}, {}, {}, true, nullptr},
    {"EverySettingInOrder", SETTINGS, {}, SETTINGS, true, nullptr},
    {"OnlyTheSpareModeWhoseFailureIsNotLookedAt", {setting(6)}, {setting(6)}, {setting(6)}, true, nullptr},
    {"AFailingSpareModeAfterTheOthers", SETTINGS, {setting(6)}, SETTINGS, true, nullptr},
    {"AFailingDriveWriteCacheStopsTheRest",
     SETTINGS,
     {setting(2)},
     {setting(1), setting(2)},
     false,
     Settings::OPERATION_WRITE_SET_DRIVE_WRITE_CACHE},
    {"AFailingFirstSettingStopsEverything", SETTINGS, {setting(1), setting(3)}, {setting(1)}, false,
     Settings::OPERATION_WRITE_SET_ASYMMETRICAL_ACTIVE_ACTIVE_SUBMODE},
    {"AFailingAdvancedParametersLeavesTheSpareMode",
     SETTINGS,
     {setting(5)},
     {setting(1), setting(2), setting(3), setting(4), setting(5)},
     false,
     Settings::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS},
    {"RowsNotOfferedAreSkipped", {setting(4), setting(2)}, {}, {setting(2), setting(4)}, true, nullptr},
};

// GoogleTest builds a new fixture for each case, so the tree and its log start empty and no
// failure carries over.
class RestoreDefaultsTest : public ::testing::TestWithParam<Case> {
protected:
    Tree tree;
};

TEST_P(RestoreDefaultsTest, RunsTheOfferedSettingsInOrderUntilOneFails)
{
    const Case& c = GetParam();
    tree.controller->offer(c.offered, tree.log);
    // The failures have to be in the log before the call, because it decides the outcome while the
    // settings run.
    tree.log.failing.insert(c.failing.begin(), c.failing.end());
    const Core::OperationReturn result = Operations::restoreDefaultControllerSettings(tree.controller);
    EXPECT_EQ(tree.log.performed(), c.performed);
    EXPECT_EQ(result.IsSuccess(), c.success);
    // A row without a name also covers the ignored spare mode failure, which must leave no trace
    // of a failed operation in the result.
    if (c.failedOperation == nullptr) {
        EXPECT_FALSE(result.HasAttribute(FailureNames::ATTR_NAME_FAILED_OPERATION_NAME));
        return;
    }
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_STATUS), ResultNames::ATTR_VALUE_STATUS_FAILURE);
    EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_SCSI_SENSE_KEY), "5") << "the failing operation's attributes";
    EXPECT_EQ(result.GetValueFor(FailureNames::ATTR_NAME_FAILED_OPERATION_NAME), c.failedOperation);
}

// GoogleTest accepts only unique names made of letters and digits here, so the `name` of a row can
// hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, RestoreDefaultsTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(RestoreDefaults, TwoSettingsGetTheirFixedValueAndTheOthersTheirCapabilityDefaults)
{
    Tree tree;
    tree.controller->offer(SETTINGS, tree.log);
    ASSERT_TRUE(Operations::restoreDefaultControllerSettings(tree.controller).IsSuccess());
    const auto& performs = tree.log.performs;
    // An assertion and not an expectation, because the indexes 0 to 5 below need six entries.
    ASSERT_EQ(performs.size(), 6u);
    const std::map<std::string, std::string> defaults = {{SettingsOperation::SETTING, SettingsOperation::DEFAULT}};
    // Indexes count from 0 here, so these are settings 1, 4, 5 and 6. Settings 2 and 3, at indexes
    // 1 and 2, each get one fixed "disabled" value instead.
    for (std::size_t row : {0u, 3u, 4u, 5u})
        EXPECT_EQ(performs[row].arguments, defaults) << performs[row].operation;
    EXPECT_EQ(performs[1].arguments, (std::map<std::string, std::string>{
                                         {Interface::ConfigMod::ArrayController::ATTR_NAME_DRIVE_WRITE_CACHE,
                                          Interface::ConfigMod::ArrayController::ATTR_VALUE_DRIVE_WRITE_CACHE_DISABLED}}));
    EXPECT_EQ(performs[2].arguments,
              (std::map<std::string, std::string>{{Interface::StorageMod::StorageSystem::ATTR_NAME_SSP_STATE,
                                                   Interface::StorageMod::StorageSystem::ATTR_VALUE_SSP_STATE_DISABLED}}));
}

TEST(RestoreDefaults, AStorageSystemIsTreatedAsAnArrayController)
{
    using OfferingStorageSystem = Offering<Schema::StorageSystem>;
    Schema::StorageSystem::ControllerInfo first;
    first.handle = CONTROLLER_HANDLE;
    Common::shared_ptr<SchemaTest::Plain> root = SchemaTest::Make<SchemaTest::Plain>("root");
    auto system = SchemaTest::Attach(*root, Common::shared_ptr<OfferingStorageSystem>(
                                                new OfferingStorageSystem(first, 32, 128, "CHASSIS", "PRODUCT", "FIBRE")));
    SettingsLog log;
    system->offer(SETTINGS, log);
    // Failing the third of six shows that the run on a storage system both stops at a failure and
    // names it, just as on an array controller.
    log.failing.insert(setting(3));
    const Core::OperationReturn result = Operations::restoreDefaultControllerSettings(system);
    EXPECT_EQ(log.performed(), (std::vector<std::string>{setting(1), setting(2), setting(3)}));
    EXPECT_EQ(result.GetValueFor(FailureNames::ATTR_NAME_FAILED_OPERATION_NAME), Settings::OPERATION_WRITE_MANAGE_SSP_STATE);
}

// The defaults come from the controller's settings reads: a controller one of whose settings
// reads gave nothing, or an array controller below it whose read did, runs no setting at all,
// and the refusal names the read. A read of the devices behind it (its enclosures) or of a
// tape drive's identification holds none of the settings and refuses nothing.
TEST(RestoreDefaults, AControllerWhoseSettingsWereNotAllReadIsRefused)
{
    const struct {
        const char* name;
        std::uint8_t opcode;
        bool below;
        bool refused;
    } cases[] = {{"the controller's own cache status", 0xC1, false, true},
                 {"the cache status of an array controller below it", 0xC1, true, true},
                 {"the controller parameters", 0x64, false, true},
                 {"the surface analysis settings", 0x70, false, true},
                 {"the storage enclosures", 0x65, false, false},
                 {"the tape drive identification of an array controller below it", 0x92, true, false}};
    for (const auto& c : cases) {
        Tree tree;
        tree.controller->offer(SETTINGS, tree.log);
        // Only the device that carries the unread mark changes. The call below still goes to the
        // outer controller, so the `below` rows show whether it looks into the array controllers
        // under it.
        Common::shared_ptr<Core::Device> unread = tree.controller;
        if (c.below)
            unread = SchemaTest::Attach(*tree.controller, Common::shared_ptr<Schema::ArrayController>(new Schema::ArrayController(
                                                              CONTROLLER_HANDLE, 0, 32, 128, "inner")));
        Operations::markUnread(*unread, c.opcode, Operations::ReadFault::CUT_SHORT);
        const Core::OperationReturn result = Operations::restoreDefaultControllerSettings(tree.controller);
        EXPECT_EQ(result.IsSuccess(), !c.refused) << c.name;
        // A refusal has to come before the first setting, so the log is empty exactly when the
        // case is refused.
        EXPECT_EQ(tree.log.performs.empty(), c.refused) << c.name;
        const Common::Any named = result.GetValue(ResultNames::ATTR_NAME_READS_UNREAD).GetHeldValue();
        // The pointer is null when the result holds no such list, and the comparison below then
        // counts it as an empty list.
        const auto* reads = named.get<Operations::UnreadReads>();
        const Operations::UnreadReads expected = c.refused ? Operations::UnreadReads{{c.opcode, Operations::ReadFault::CUT_SHORT}}
                                                           : Operations::UnreadReads{};
        EXPECT_EQ(reads != nullptr ? *reads : Operations::UnreadReads{}, expected) << c.name;
    }
}

}  // namespace
