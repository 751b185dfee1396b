#include "catalogue/DiagnosticModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "diagnostics/ReadConfigurationData.h"
#include "interface/StorageModNames.h"
#include "operations/control/ReadPMSData.h"
#include "operations/control/ReadSEPInfo.h"
#include "operations/control/ReadSerialOutputBuffer.h"
#include "operations/control/WriteSetPMSState.h"
#include "operations/drive_info/ReadSSDCacheStats.h"
#include "schema/DeviceOperationCreator.h"
#include "schema/ArrayController.h"
#include "schema/LogicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageSystem.h"

namespace {

constexpr RegistrationTable DIAGNOSTIC_MOD_ROWS = {
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::ReadSSDCacheStats>},
    {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::ReadConfigurationData>},
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::ReadConfigurationData>},
    {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::ReadPMSData>},
    {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::WriteSetPMSState>},
    {Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, RegisterDeviceOperation<Schema::SEP, Operations::ReadSEPInfo>},
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::ReadSerialOutputBuffer>},
};

} // namespace

void registerDiagnosticModOperations()
{
    registerRows(DIAGNOSTIC_MOD_ROWS);
}
