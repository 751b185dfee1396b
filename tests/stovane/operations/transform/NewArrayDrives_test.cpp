#include <gtest/gtest.h>

#include <string>

#include "interface/StorageCreationNames.h"
#include "operations/transform/NewArrayDrives.h"
#include "operations/transform/WriteReplaceArray.h"
#include "tests/stovane/operations/transform/MoveTree.h"

namespace {

using namespace TransformTest;

namespace DeviceNames = Interface::MAVEMod::Device;

constexpr std::uint32_t WIDE_MAP_BYTES = 64;

struct NewArrayDrivesTest : ::testing::Test, MoveTree {
    // An operation whose arguments name the drives.
    Common::shared_ptr<Core::DeviceOperation> naming(const std::vector<Common::shared_ptr<Schema::PhysicalDrive>>& drives)
    {
        Common::shared_ptr<Core::DeviceOperation> operation(new Operations::WriteReplaceArray);
        for (const auto& drive : drives)
            operation->SetArgument(Core::DeviceOperation::Argument(
                Core::DeviceOperation::ACTION_SET,
                Core::Attribute(Common::string(DeviceNames::ATTR_NAME_UNIQUE_ID), Core::AttributeValue(drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID)))));
        return operation;
    }
};

// On a controller of more than 255 drives each drive keeps its own bit, not its number
// modulo 256.
TEST_F(NewArrayDrivesTest, HighNumberedDrivesKeepTheirOwnBits)
{
    Operations::Transform::NewArrayDrives drives{PhysicalDriveMap(ReadsTest::DriveBits(WIDE_MAP_BYTES, {})), {}};
    const auto operation = naming({addUnassignedDrive(300, PhysicalNames::ATTR_VALUE_INTERFACE_SAS),
                                   addUnassignedDrive(301, PhysicalNames::ATTR_VALUE_INTERFACE_SAS)});
    EXPECT_TRUE(Operations::Transform::collectNewArrayDrives(*operation, controller, true, drives).IsSuccess());
    EXPECT_TRUE(drives.map.isDriveSet(300));
    EXPECT_TRUE(drives.map.isDriveSet(301));
    EXPECT_FALSE(drives.map.isDriveSet(300 % 256));
    EXPECT_EQ(drives.map.count(), 2u);
}

// Stopping at the first failure leaves the drives after it untouched; going on takes them.
TEST_F(NewArrayDrivesTest, TheWalkStopsAtAMixedDriveOnlyWhenAsked)
{
    for (const bool stop : {true, false}) {
        Operations::Transform::NewArrayDrives drives{PhysicalDriveMap(ReadsTest::DriveBits(WIDE_MAP_BYTES, {})), {}};
        const auto after = addUnassignedDrive(stop ? 12 : 22, PhysicalNames::ATTR_VALUE_INTERFACE_SAS);
        const auto operation = naming({addUnassignedDrive(stop ? 10 : 20, PhysicalNames::ATTR_VALUE_INTERFACE_SAS),
                                       addUnassignedDrive(stop ? 11 : 21, PhysicalNames::ATTR_VALUE_INTERFACE_SATA), after});
        const Core::OperationReturn result = Operations::Transform::collectNewArrayDrives(*operation, controller, stop, drives);
        EXPECT_EQ(result.GetValueFor(ResultNames::ATTR_NAME_OPERATION_FAILURE_REASON),
                  Interface::ConfigMod::Array::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_DRIVE_TYPE);
        EXPECT_EQ(drives.map.count(), stop ? 1u : 2u) << stop;
        EXPECT_EQ(after->GetValueFor(PhysicalNames::ATTR_NAME_DRIVE_TYPE) == PhysicalNames::ATTR_VALUE_DRIVE_TYPE_DATA, !stop) << stop;
    }
}

}  // namespace
