#include "catalogue/DiagnosticModRegistration.h"

#include "core/OperationRegistration.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

// The monitoring reads the diagnostic module registers: each for its device type, in order.
namespace {

using Pair = std::pair<std::string, std::string>;

std::vector<Pair> pairsOf(const std::string& type)
{
    std::vector<Pair> pairs;
    for (const DeviceTypeOperationRecord& record : GetDeviceOperationRegistrationTables().typeOperations) {
        if (type == record.deviceType.c_str())
            pairs.emplace_back(record.deviceType.c_str(), record.operationName.c_str());
    }
    return pairs;
}

bool pairedBefore(const std::vector<Pair>& pairs, const std::string& first, const std::string& second)
{
    const auto position = [&pairs](const std::string& name) {
        return std::find_if(pairs.begin(), pairs.end(), [&name](const Pair& pair) { return pair.second == name; });
    };
    return position(first) != pairs.end() && position(second) != pairs.end() && position(first) < position(second);
}

TEST(MonitoringRegistration, RegistersTheMonitoringReadsForTheirDeviceTypes)
{
    registerDiagnosticModOperations();
    const auto controller = pairsOf("ATTR_VALUE_TYPE_ARRAY_CONTROLLER");
    EXPECT_TRUE(pairedBefore(controller, "OPERATION_READ_PMS_DATA", "OPERATION_WRITE_SET_PMS_STATE"));
    const auto processor = pairsOf("ATTR_VALUE_TYPE_SEP");
    EXPECT_NE(std::find(processor.begin(), processor.end(), Pair{"ATTR_VALUE_TYPE_SEP", "OPERATION_READ_SEP_INFO"}), processor.end());
    const auto system = pairsOf("ATTR_VALUE_TYPE_STORAGE_SYSTEM");
    EXPECT_TRUE(pairedBefore(system, "OPERATION_READ_CONFIGURATION_DATA", "OPERATION_READ_SERIAL_OUTPUT_BUFFER"));
}

} // namespace
