#include "catalogue/ConfigModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "schema/DeviceOperationCreator.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/WriteAlignLogicalDrives.h"
#include "operations/config_maintenance/WriteModifyRIS.h"
#include "operations/config_maintenance/ZELRModeWrites.h"
#include "operations/controller_info/SEPSettingsReads.h"

namespace {

// One row per (device type, operation class), in registration order. A row names the type
// constant and RegisterDeviceOperation<DeviceClass, OperationClass>; an operation class gets
// its rows when it is built.
constexpr const char* const SEP = Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP;
constexpr const char* const ARRAY = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
constexpr const char* const PHYSICAL_DRIVE = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
constexpr const char* const TAPE_DRIVE = Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE;

constexpr RegistrationTable CONFIG_MOD_ROWS = {
    {SEP, RegisterDeviceOperation<Schema::SEP, Operations::ReadSEPConfigurationMode>},
    {SEP, RegisterDeviceOperation<Schema::SEP, Operations::ReadSEPZoning>},
    // Registered, but not offered by the command-line program.
    {TAPE_DRIVE, RegisterDeviceOperation<Schema::TapeDrive, Operations::WriteDisableZELRMode>},
    {TAPE_DRIVE, RegisterDeviceOperation<Schema::TapeDrive, Operations::WriteEnableZELRMode>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteAlignLogicalDrives>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, Operations::WriteModifyRIS>},
};

} // namespace

void registerConfigModOperations()
{
    registerRows(CONFIG_MOD_ROWS);
}
