#include "catalogue/ConfigModRegistration.h"

#include "core/OperationRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The maintenance writes that the configuration module registers although the command-line
// program offers them on no device: each under its device type.
namespace {

TEST(ConfigModMaintenanceRows, EachWriteIsRegisteredForItsDeviceType)
{
    registerConfigModOperations();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const DeviceTypeOperationRecord& record : GetDeviceOperationRegistrationTables().typeOperations) {
        pairs.emplace_back(record.deviceType.c_str(), record.operationName.c_str());
    }
    const std::pair<std::string, std::string> expected[] = {
        {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_DISABLE_ZELR_MODE"},
        {"ATTR_VALUE_TYPE_TAPE_DRIVE", "OPERATION_WRITE_ENABLE_ZELR_MODE"},
        {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_ALIGN_LOGICAL_DRIVES"},
        {"ATTR_VALUE_TYPE_PHYSICAL_DRIVE", "OPERATION_WRITE_MODIFY_RIS"},
    };
    for (const auto& pair : expected) {
        EXPECT_NE(std::find(pairs.begin(), pairs.end(), pair), pairs.end()) << pair.first << " " << pair.second;
    }
}

} // namespace
