#include "catalogue/CacheModRegistration.h"

#include "core/OperationRegistration.h"
#include "schema/ArrayController.h"
#include "schema/ModRoot.h"
#include "transport/CacheSettings.h"
#include "transport/CacheStore.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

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

TEST(CacheModRegistration, RegistersTheFourOperationsPerDeviceTypeInOrder)
{
    registerCacheModOperations();
    const Pairs expected = {
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CACHE_SERIALIZATION"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CACHE_SETTINGS"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_SAVE_VIRTUAL_STATE"},
        {"ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_TRANSACTION_SETTINGS"},
        {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_CACHE_SERIALIZATION"},
        {"ATTR_VALUE_TYPE_MOD_ROOT", "OPERATION_WRITE_CACHE_SETTINGS"},
        {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "OPERATION_WRITE_CACHE_SERIALIZATION"},
        {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "OPERATION_WRITE_CACHE_SETTINGS"},
        {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "OPERATION_WRITE_SAVE_VIRTUAL_STATE"},
        {"ATTR_VALUE_TYPE_STORAGE_SYSTEM", "OPERATION_WRITE_TRANSACTION_SETTINGS"},
        {"ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER", "OPERATION_WRITE_CACHE_SETTINGS"},
    };
    EXPECT_EQ(registeredPairs(), expected);
    EXPECT_EQ(GetDeviceOperationRegistrationTables().creators.size(), 4U);

    EnableDeviceOperation("ATTR_VALUE_TYPE_ARRAY_CONTROLLER", "OPERATION_WRITE_CACHE_SETTINGS");
    const DeviceOperationList& operations = DeviceOperationRegistry<Schema::ArrayController>::sm_operations;
    ASSERT_EQ(operations.size(), 1U);
    EXPECT_EQ(std::string((*operations.begin())->GetName().c_str()), "OPERATION_WRITE_CACHE_SETTINGS");

    // The re-enumeration hook is subscribed: an array controller about to be re-enumerated
    // loses its stored entries.
    CacheMod::_CACHEMOD_SETTINGS on{2, 1, 2, 2};
    CacheMod::cacheModModuleSettings(&on);
    CacheMod::_CACHE_STATE& state = CacheMod::cacheStateOf(31);
    state.cacheEnabled = true;
    state.tolkReadCache[1];
    Common::shared_ptr<Core::Device> root = (new Schema::ModRoot)->GetSharedPtr();
    Common::shared_ptr<Core::Device> controller(new Schema::ArrayController(31, 0, 32, 128, "K"));
    root->PublishDevice(controller);
    controller->NotifyBeforeReenumerate();
    EXPECT_TRUE(CacheMod::cacheStateOf(31).tolkReadCache.empty());
}

} // namespace
