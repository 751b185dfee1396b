#include "catalogue/DiagnosticModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "diagnostics/ReadConfigurationData.h"
#include "diagnostics/collection/ReadDeviceDiagnosticInfo.h"
#include "interface/StorageModNames.h"
#include "operations/control/ReadPMSData.h"
#include "operations/control/ReadSEPInfo.h"
#include "operations/control/ReadSerialOutputBuffer.h"
#include "operations/control/WriteSetPMSState.h"
#include "operations/drive_info/ReadSSDCacheStats.h"
#include "schema/DeviceOperationCreator.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/DriveCage.h"
#include "schema/Expander.h"
#include "schema/ExternalArrayController.h"
#include "schema/HostBusAdapter.h"
#include "schema/Initiator.h"
#include "schema/LogicalDrive.h"
#include "schema/SEP.h"
#include "schema/PhysicalDrive.h"
#include "schema/StorageSystem.h"

namespace {

using Operations::ReadDeviceDiagnosticInfo;

constexpr RegistrationTable DIAGNOSTIC_MOD_ROWS = {
    {Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY,
     RegisterDeviceOperation<Schema::Array, ReadDeviceDiagnosticInfo>},
    {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::ReadConfigurationData>},
    {Interface::StorageMod::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ExternalArrayController, ReadDeviceDiagnosticInfo>},
    {Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE,
     RegisterDeviceOperation<Schema::DriveCage, ReadDeviceDiagnosticInfo>},
    {Interface::StorageMod::Expander::ATTR_VALUE_TYPE_EXPANDER,
     RegisterDeviceOperation<Schema::Expander, ReadDeviceDiagnosticInfo>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, ReadDeviceDiagnosticInfo>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::ReadSSDCacheStats>},
    {Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     RegisterDeviceOperation<Schema::PhysicalDrive, ReadDeviceDiagnosticInfo>},
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::ReadConfigurationData>},
    {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::ReadPMSData>},
    {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::WriteSetPMSState>},
    {Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP, RegisterDeviceOperation<Schema::SEP, Operations::ReadSEPInfo>},
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::ReadSerialOutputBuffer>},
    {Interface::StorageMod::HostBusAdapter::ATTR_VALUE_TYPE_HBA,
     RegisterDeviceOperation<Schema::HostBusAdapter, ReadDeviceDiagnosticInfo>},
    {Interface::StorageMod::Initiator::ATTR_VALUE_TYPE_INITIATOR,
     RegisterDeviceOperation<Schema::Initiator, ReadDeviceDiagnosticInfo>},
};

} // namespace

void registerDiagnosticModOperations()
{
    registerRows(DIAGNOSTIC_MOD_ROWS);
}
