#include "catalogue/CacheModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "core/Device.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/cache/OnBeforeReenumerateHandler.h"
#include "operations/cache/WriteCacheSerialization.h"
#include "operations/cache/WriteCacheSettings.h"
#include "operations/cache/WriteSaveVirtualState.h"
#include "operations/cache/WriteTransactionOptions.h"
#include "schema/ArrayController.h"
#include "schema/DeviceOperationCreator.h"
#include "schema/ModRoot.h"
#include "schema/NonVantisController.h"
#include "schema/StorageSystem.h"

namespace {

namespace ArrayControllerNames = Interface::StorageMod::ArrayController;
namespace StorageSystemNames = Interface::StorageMod::StorageSystem;
using Schema::ArrayController;
using Schema::ModRoot;
using Schema::NonVantisController;
using Schema::StorageSystem;

constexpr RegistrationTable CACHE_MOD_ROWS = {
    {ArrayControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<ArrayController, Operations::WriteCacheSerialization>},
    {ArrayControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<ArrayController, Operations::WriteCacheSettings>},
    {ArrayControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<ArrayController, Operations::WriteSaveVirtualState>},
    {ArrayControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<ArrayController, Operations::WriteTransactionOptions>},
    {Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT,
     RegisterDeviceOperation<ModRoot, Operations::WriteCacheSerialization>},
    {Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT,
     RegisterDeviceOperation<ModRoot, Operations::WriteCacheSettings>},
    {StorageSystemNames::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<StorageSystem, Operations::WriteCacheSerialization>},
    {StorageSystemNames::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<StorageSystem, Operations::WriteCacheSettings>},
    {StorageSystemNames::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<StorageSystem, Operations::WriteSaveVirtualState>},
    {StorageSystemNames::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<StorageSystem, Operations::WriteTransactionOptions>},
    {Interface::StorageMod::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER,
     RegisterDeviceOperation<NonVantisController, Operations::WriteCacheSettings>},
};

} // namespace

void registerCacheModOperations()
{
    registerRows(CACHE_MOD_ROWS);
    Core::Device::SubscribeDeviceEvent(
        Common::string(Interface::MAVEMod::Event::ATTR_VALUE_DEVICE_EVENT_TYPE_BEFORE_REENUMERATE),
        Common::shared_ptr<Core::DeviceEventSubscriber>(new OnBeforeReenumerateHandler));
}
