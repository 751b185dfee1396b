#include "catalogue/ConfigModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "schema/DeviceOperationCreator.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/WriteClearConfiguration.h"
#include "operations/config_maintenance/WriteDeleteArray.h"
#include "operations/config_maintenance/WriteDeleteLogicalDrive.h"
#include "operations/controller_info/SEPSettingsReads.h"

namespace {

// One row per (device type, operation class), in registration order. A row names the type
// constant and RegisterDeviceOperation<DeviceClass, OperationClass>; an operation class gets
// its rows when it is built.
constexpr const char* const SEP = Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP;

constexpr RegistrationTable CONFIG_MOD_ROWS = {
    {SEP, RegisterDeviceOperation<Schema::SEP, Operations::ReadSEPConfigurationMode>},
    {SEP, RegisterDeviceOperation<Schema::SEP, Operations::ReadSEPZoning>},
    // The deleting operations.
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteDeleteLogicalDrive>},
    {Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteDeleteArray>},
    {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::WriteClearConfiguration>},
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteClearConfiguration>},
};

} // namespace

void registerConfigModOperations()
{
    registerRows(CONFIG_MOD_ROWS);
}
