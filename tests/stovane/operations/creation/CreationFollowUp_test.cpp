#include "CreationTree.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "tests/stovane/operations/config_maintenance/DeletionTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// What follows a successful creation on the controller: its first logical drive brings the
// controller's settings back to their defaults; a later one leaves them.
namespace {

using DeletionTest::CONTROLLER_HANDLE;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
using DeletionTest::SETTINGS;

constexpr std::uint8_t IDENTIFY = 0x11;

struct FollowUpCase {
    const char* name;
    std::uint8_t logicalDrivesBefore;
    std::vector<std::string> settings;
};

struct FollowUp : ::testing::TestWithParam<FollowUpCase> {};

TEST_P(FollowUp, TheDefaultsReturnOnlyWithTheFirstLogicalDrive)
{
    const FollowUpCase& c = GetParam();
    DeletionTest::Tree tree;
    tree.controller->offer(SETTINGS, tree.log);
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
    ASSERT_TRUE(array->PerformOperation(operation).IsSuccess());
    std::vector<std::string> performed = tree.log.performed();
    std::sort(performed.begin(), performed.end());
    std::vector<std::string> expected = c.settings;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(performed, expected);
    for (const DeletionTest::SettingsLog::Perform& perform : tree.log.performs)
        EXPECT_GT(perform.commandsBefore, 0u) << perform.operation << " runs after the drive was written";
}

const FollowUpCase FOLLOW_UP_CASES[] = {
    {"FirstOnTheController", 0, SETTINGS},
    {"AddedToOthers", 2, {}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FollowUp, ::testing::ValuesIn(FOLLOW_UP_CASES),
                         [](const ::testing::TestParamInfo<FollowUpCase>& info) { return std::string(info.param.name); });

}  // namespace
