#include "catalogue/DiagnosticModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "diagnostics/ReadConfigurationData.h"
#include "interface/StorageModNames.h"
#include "operations/control/WriteFailPhysicalDrive.h"
#include "operations/control/WriteRefreshLogicalDrives.h"
#include "operations/control/WriteRescanPhysicalDrives.h"
#include "operations/drive_info/ReadSSDCacheStats.h"
#include "schema/DeviceOperationCreator.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageSystem.h"

namespace {

namespace Storage = Interface::StorageMod;
using namespace Operations;

// The pairs enter the registration tables in this order.
constexpr RegistrationTable DIAGNOSTIC_MOD_ROWS = {
    {Storage::Array::ATTR_VALUE_TYPE_ARRAY, RegisterDeviceOperation<Schema::Array, WriteRefreshLogicalDrives>},
    {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, ReadConfigurationData>},
    {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, WriteRescanPhysicalDrives>},
    {Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, ReadSSDCacheStats>},
    {Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     RegisterDeviceOperation<Schema::PhysicalDrive, WriteFailPhysicalDrive>},
    {Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, ReadConfigurationData>},
};

} // namespace

void registerDiagnosticModOperations()
{
    registerRows(DIAGNOSTIC_MOD_ROWS);
}
