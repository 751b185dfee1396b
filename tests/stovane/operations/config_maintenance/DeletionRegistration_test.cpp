/*
 * Runs the config-module registration and checks that the shared operation tables then pair the
 * deleting operations with the device types they act on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "catalogue/ConfigModRegistration.h"
#include "core/OperationRegistration.h"

namespace {

using Pair = std::pair<std::string, std::string>;

TEST(DeletionRegistration, EachDeletingOperationIsRegisteredForItsDeviceTypes)
{
    // Registration has to come first, since the loop below copies whatever the tables hold at that
    // moment.
    registerConfigModOperations();
    std::vector<Pair> registered;
    for (const DeviceTypeOperationRecord& record : GetDeviceOperationRegistrationTables().typeOperations)
        registered.emplace_back(record.deviceType.c_str(), record.operationName.c_str());
    const Pair expected[] = {
        {"ATTR_VALUE_TYPE_LOGICAL_DRIVE", "OPERATION_WRITE_DELETE_LOGICAL_DRIVE"},
        {"ATTR_VALUE_TYPE_ARRAY", "OPERATION_WRITE_DELETE_ARRAY"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CLEAR_CONFIGURATION"},
        {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "OPERATION_WRITE_CLEAR_CONFIGURATION"},
    };
    // This tests presence alone, so further registrations do not fail it.
    for (const Pair& pair : expected)
        EXPECT_NE(std::find(registered.begin(), registered.end(), pair), registered.end()) << pair.first << " " << pair.second;
}

}  // namespace
