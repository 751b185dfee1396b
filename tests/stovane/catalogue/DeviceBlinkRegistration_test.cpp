#include "catalogue/ConfigModRegistration.h"

#include "core/OperationRegistration.h"
#include "interface/ConfigModNames.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The device blink is registered for the seven kinds of device it visits, and enabling a
// pair offers it on that kind only.
namespace {

const std::string BLINK = Interface::ConfigMod::ArrayController::OPERATION_WRITE_DEVICE_BLINK;

TEST(DeviceBlinkRegistration, TheBlinkIsRecordedForEachKindItVisits)
{
    registerConfigModOperations();
    std::vector<std::string> types;
    for (const DeviceTypeOperationRecord& record : GetDeviceOperationRegistrationTables().typeOperations) {
        if (record.operationName.c_str() == BLINK)
            types.emplace_back(record.deviceType.c_str());
    }
    EXPECT_EQ(types, (std::vector<std::string>{"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "ATTR_VALUE_TYPE_STORAGE_SYSTEM",
                                               "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "ATTR_VALUE_TYPE_DRIVE_CAGE",
                                               "ATTR_VALUE_TYPE_ARRAY", "ATTR_VALUE_TYPE_LOGICAL_DRIVE",
                                               "ATTR_VALUE_TYPE_PHYSICAL_DRIVE"}));

    const auto offered = [] { return DeviceOperationRegistry<Schema::PhysicalDrive>::sm_operations.size(); };
    const std::size_t before = offered();
    EXPECT_EQ(DeviceOperationRegistry<Schema::DriveCage>::sm_operations.size(), 0U);
    EnableDeviceOperation("ATTR_VALUE_TYPE_PHYSICAL_DRIVE", BLINK.c_str());
    EXPECT_EQ(offered(), before + 1);
    EXPECT_EQ(DeviceOperationRegistry<Schema::DriveCage>::sm_operations.size(), 0U);
}

} // namespace
