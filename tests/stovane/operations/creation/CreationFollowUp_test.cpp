#include "CreationTree.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/LogicalDriveCreationNames.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

// What follows a creation on the controller: its first logical drive brings the controller's
// settings back to their defaults, and a restore that fails leaves the drive made and says so;
// a later one leaves the settings as they are.
namespace {

using DeletionTest::CONTROLLER_HANDLE;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace CreationNames = Interface::ConfigMod::LogicalDrive;
using DeletionTest::SETTINGS;

constexpr std::uint8_t IDENTIFY = 0x11;

struct FollowUpCase {
    const char* name;
    std::uint8_t logicalDrivesBefore;
    std::vector<std::string> settings; // performed, in order
    const char* failing = nullptr;     // the settings operation that fails
};

void PrintTo(const FollowUpCase& c, std::ostream* out) { *out << c.name; }

struct FollowUp : ::testing::TestWithParam<FollowUpCase> {};

TEST_P(FollowUp, TheDefaultsReturnOnlyWithTheFirstLogicalDrive)
{
    const FollowUpCase& c = GetParam();
    DeletionTest::Tree tree;
    tree.controller->offer(SETTINGS, tree.log);
    if (c.failing != nullptr)
        tree.log.failing.insert(c.failing);
    const Common::shared_ptr<Schema::Array> array = tree.addArray(0, {0, 1});
    CreationTest::makeCreateable(*array);
    IDENTIFY_CONTROLLER identify{};
    identify.bConfiguredLogicalDrives = c.logicalDrivesBefore;
    tree.stub.answer(CONTROLLER_HANDLE, IDENTIFY, ReadsTest::bytesOf(identify));
    const Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteCreateLogicalDrive);
    const std::vector<std::pair<const char*, const char*>> arguments{{DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_1},
                                                                     {DriveNames::ATTR_NAME_STRIPE_SIZE, "128"},
                                                                     {DriveNames::ATTR_NAME_USEABLE_BLOCKS, "100000"}};
    for (const auto& [name, value] : arguments)
        operation->SetArgument(Core::DeviceOperation::Argument(
            Core::DeviceOperation::ACTION_SET, Core::Attribute(Common::string(name), Core::AttributeValue(value))));
    const Core::OperationReturn result = array->PerformOperation(operation);
    EXPECT_EQ(tree.log.performed(), c.settings);
    for (const DeletionTest::SettingsLog::Perform& perform : tree.log.performs)
        EXPECT_GT(perform.commandsBefore, 0u) << perform.operation << " runs after the drive was written";
    if (c.failing == nullptr) {
        EXPECT_TRUE(result.IsSuccess());
        return;
    }
    EXPECT_FALSE(result.IsSuccess());
    EXPECT_EQ(result.GetValueFor(CreationNames::ATTR_NAME_CREATED_DRIVE_NUMBERS), "0");
    EXPECT_EQ(result.GetValueFor(CreationNames::ATTR_NAME_FAILED_CREATION_STEP),
              CreationNames::ATTR_VALUE_FAILED_CREATION_STEP_DEFAULT_SETTINGS);
    EXPECT_EQ(result.GetValueFor(Interface::ConfigMod::OperationReturn::ATTR_NAME_FAILED_OPERATION_NAME), c.failing);
}

const FollowUpCase FOLLOW_UP_CASES[] = {
    {"FirstOnTheController", 0, SETTINGS},
    {"AddedToOthers", 2, {}},
    {"FirstWhoseDefaultsCannotAllBeRestored", 0, {SETTINGS[0], SETTINGS[1]},
     Interface::ConfigMod::StorageSystem::OPERATION_WRITE_SET_DRIVE_WRITE_CACHE},
};

INSTANTIATE_TEST_SUITE_P(Cases, FollowUp, ::testing::ValuesIn(FOLLOW_UP_CASES),
                         [](const ::testing::TestParamInfo<FollowUpCase>& info) { return std::string(info.param.name); });

}  // namespace
