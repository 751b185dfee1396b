/*
 * Checks which read operations the registration tables tie to four device types, and with which
 * flag words. The test fills the tables by registering the operations, then gathers name and flag
 * pairs for one device type at a time and compares them with a literal list. The flags come from
 * operation objects made by the registered creators, so a row without a matching creator shows up
 * as a missing pair.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "catalogue/StorageModRegistration.h"
#include "core/DeviceOperation.h"
#include "core/OperationRegistration.h"
#include "interface/StorageModNames.h"

namespace {

namespace Names = Interface::StorageMod;

bool isRead(const Common::string& operationName)
{
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    return std::string(operationName.c_str()).rfind("OPERATION_READ_", 0) == 0;
}

// The registered reads of a device type, with their flag words, as the creators make them;
// the discovery and association rows of the same types are left out.
std::vector<std::pair<std::string, std::uint32_t>> operationsOf(const char* deviceType)
{
    std::vector<std::pair<std::string, std::uint32_t>> found;
    const DeviceOperationRegistrationTables& tables = GetDeviceOperationRegistrationTables();
    for (const DeviceTypeOperationRecord& pair : tables.typeOperations) {
        if (pair.deviceType != deviceType || !isRead(pair.operationName))
            continue;
        // The search goes on after a match, so two creators with the same operation name yield two
        // pairs and the comparison fails.
        for (const auto& creator : tables.creators) {
            const Common::shared_ptr<Core::DeviceOperation> operation = creator->create();
            if (operation->GetName() == pair.operationName)
                found.emplace_back(pair.operationName.c_str(), operation->GetFlags());
        }
    }
    return found;
}

using Offered = std::vector<std::pair<std::string, std::uint32_t>>;

TEST(DriveReadRegistration, EachReadServesItsDeviceTypesWithItsFlags)
{
    registerStorageModOperations();
    // Vectors compare element by element, so the expected lists also fix the order of the rows in
    // the type table.
    EXPECT_EQ(operationsOf(Names::Array::ATTR_VALUE_TYPE_ARRAY), (Offered{{Names::Array::OPERATION_READ_ARRAY_INFO, 15}}));
    EXPECT_EQ(operationsOf(Names::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE),
              (Offered{{Names::LogicalDrive::OPERATION_READ_LOGICAL_DRIVE_INFO, 15},
                       {Names::LogicalDrive::OPERATION_READ_EXPAND_REBUILD_INFO, 0},
                       {"OPERATION_READ_SCSI_COMMAND", 0}}));
    EXPECT_EQ(operationsOf(Names::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE),
              (Offered{{Names::PhysicalDrive::OPERATION_READ_PHYSICAL_DRIVE_INFO, 7},
                       {Names::PhysicalDrive::OPERATION_READ_EXTENDED_INFO, 7},
                       {"OPERATION_READ_SCSI_COMMAND", 0}}));
    EXPECT_EQ(operationsOf(Names::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE),
              (Offered{{Names::PhysicalDrive::OPERATION_READ_EXTENDED_INFO, 7}}));
}

} // namespace
