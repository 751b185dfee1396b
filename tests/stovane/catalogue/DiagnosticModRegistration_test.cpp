#include "catalogue/DiagnosticModRegistration.h"

#include "catalogue/ConfigModRegistration.h"
#include "catalogue/StorageModRegistration.h"
#include "core/OperationRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The diagnostic module's operations and their device types, in the order they are
// registered; the raw command sends of the storage module and the re-enable of the
// configuration module beside them.
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

Pairs registeredPairs()
{
    Pairs pairs;
    for (const DeviceTypeOperationRecord& record : GetDeviceOperationRegistrationTables().typeOperations) {
        pairs.emplace_back(record.deviceType.c_str(), record.operationName.c_str());
    }
    return pairs;
}

// The operations registered for the type, in registration order, among those given.
std::vector<std::string> operationsOf(const Pairs& pairs, const std::string& type, const std::vector<std::string>& among)
{
    std::vector<std::string> found;
    for (const auto& [pairType, operation] : pairs) {
        if (pairType == type && std::find(among.begin(), among.end(), operation) != among.end()) {
            found.push_back(operation);
        }
    }
    return found;
}

class ModuleRegistration : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        registerStorageModOperations();
        registerConfigModOperations();
        registerDiagnosticModOperations();
    }
};

TEST_F(ModuleRegistration, TheDiagnosticOperationsComeInTheirOrderForEachType)
{
    const Pairs pairs = registeredPairs();
    const std::vector<std::string> diagnostic = {
        "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_READ_CONFIGURATION_DATA", "OPERATION_READ_PMS_DATA",
        "OPERATION_WRITE_SET_PMS_STATE", "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES", "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES",
        "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE", "OPERATION_READ_SSD_CACHE_STATS", "OPERATION_READ_SEP_INFO",
        "OPERATION_READ_SERIAL_OUTPUT_BUFFER"};
    using Names = std::vector<std::string>;
    EXPECT_EQ(operationsOf(pairs, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", diagnostic),
              (Names{"OPERATION_READ_CONFIGURATION_DATA", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_READ_PMS_DATA",
                     "OPERATION_WRITE_RESCAN_PHYSICAL_DEVICES", "OPERATION_WRITE_SET_PMS_STATE"}));
    EXPECT_EQ(operationsOf(pairs, "ATTR_VALUE_TYPE_ARRAY", diagnostic),
              (Names{"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_WRITE_REFRESH_LOGICAL_DRIVES"}));
    EXPECT_EQ(operationsOf(pairs, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", diagnostic),
              (Names{"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_READ_SSD_CACHE_STATS"}));
    EXPECT_EQ(operationsOf(pairs, "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", diagnostic),
              (Names{"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_WRITE_FAIL_PHYSICAL_DRIVE"}));
    EXPECT_EQ(operationsOf(pairs, "ATTR_VALUE_TYPE_SEP", diagnostic),
              (Names{"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO", "OPERATION_READ_SEP_INFO"}));
    EXPECT_EQ(operationsOf(pairs, "ATTR_VALUE_TYPE_STORAGE_SYSTEM", diagnostic),
              (Names{"OPERATION_READ_CONFIGURATION_DATA", "OPERATION_READ_DEVICE_DIAGNOSTIC_INFO",
                     "OPERATION_READ_SERIAL_OUTPUT_BUFFER"}));
    for (const char* type : {"ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER", "ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE",
                             "ATTR_VALUE_TYPE_STORAGE_ENCLOSURE", "ATTR_VALUE_TYPE_TAPE_DRIVE"}) {
        EXPECT_EQ(operationsOf(pairs, type, diagnostic), Names{"OPERATION_READ_DEVICE_DIAGNOSTIC_INFO"}) << type;
    }
}

TEST_F(ModuleRegistration, TheRawCommandSendsAreRegisteredWhereTheirInterfaceIs)
{
    const Pairs pairs = registeredPairs();
    const std::vector<std::string> raw = {"OPERATION_READ_TOLK_COMMAND", "OPERATION_WRITE_TOLK_COMMAND",
                                          "OPERATION_READ_SCSI_COMMAND", "OPERATION_WRITE_SCSI_COMMAND"};
    EXPECT_EQ(operationsOf(pairs, "ATTR_VALUE_TYPE_ARRAY_CONTROLLER", raw), raw);
    EXPECT_EQ(operationsOf(pairs, "ATTR_VALUE_TYPE_STORAGE_SYSTEM", raw), std::vector<std::string>{"OPERATION_READ_TOLK_COMMAND"});
    for (const char* type : {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "ATTR_VALUE_TYPE_SEP"}) {
        EXPECT_EQ(operationsOf(pairs, type, raw),
                  (std::vector<std::string>{"OPERATION_READ_SCSI_COMMAND", "OPERATION_WRITE_SCSI_COMMAND"}))
            << type;
    }
    EXPECT_EQ(operationsOf(pairs, "ATTR_VALUE_TYPE_LOGICAL_DRIVE", {"OPERATION_WRITE_REENABLE_LOGICAL_DRIVE"}),
              std::vector<std::string>{"OPERATION_WRITE_REENABLE_LOGICAL_DRIVE"});
}

TEST_F(ModuleRegistration, RegisteringAgainChangesNothing)
{
    const Pairs before = registeredPairs();
    registerDiagnosticModOperations();
    EXPECT_EQ(registeredPairs(), before);
}

} // namespace
