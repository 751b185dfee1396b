#include "catalogue/DiagnosticModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "diagnostics/ReadConfigurationData.h"
#include "diagnostics/collection/ReadDeviceDiagnosticInfo.h"
#include "interface/StorageModNames.h"
#include "operations/control/ReadPMSData.h"
#include "operations/control/ReadSEPInfo.h"
#include "operations/control/ReadSerialOutputBuffer.h"
#include "operations/control/WriteFailPhysicalDrive.h"
#include "operations/control/WriteRefreshLogicalDrives.h"
#include "operations/control/WriteRescanPhysicalDrives.h"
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
#include "schema/NonVantisController.h"
#include "schema/NonVantisPhysicalDrive.h"
#include "schema/PhysicalDrive.h"
#include "schema/SEP.h"
#include "schema/StorageEnclosure.h"
#include "schema/StorageSystem.h"
#include "schema/TapeDrive.h"

namespace {

namespace Storage = Interface::StorageMod;
using namespace Operations;

// The pairs enter the registration tables in this order.
constexpr RegistrationTable DIAGNOSTIC_MOD_ROWS = {
    {Storage::Array::ATTR_VALUE_TYPE_ARRAY, RegisterDeviceOperation<Schema::Array, ReadDeviceDiagnosticInfo>},
    {Storage::Array::ATTR_VALUE_TYPE_ARRAY, RegisterDeviceOperation<Schema::Array, WriteRefreshLogicalDrives>},
    {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, ReadConfigurationData>},
    {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, ReadDeviceDiagnosticInfo>},
    {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, ReadPMSData>},
    {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, WriteRescanPhysicalDrives>},
    {Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER,
     RegisterDeviceOperation<Schema::NonVantisController, ReadDeviceDiagnosticInfo>},
    {Storage::ExternalArrayController::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ExternalArrayController, ReadDeviceDiagnosticInfo>},
    {Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, WriteSetPMSState>},
    {Storage::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE, RegisterDeviceOperation<Schema::DriveCage, ReadDeviceDiagnosticInfo>},
    {Storage::Expander::ATTR_VALUE_TYPE_EXPANDER, RegisterDeviceOperation<Schema::Expander, ReadDeviceDiagnosticInfo>},
    {Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, ReadDeviceDiagnosticInfo>},
    {Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, ReadSSDCacheStats>},
    {Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     RegisterDeviceOperation<Schema::PhysicalDrive, ReadDeviceDiagnosticInfo>},
    {Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     RegisterDeviceOperation<Schema::PhysicalDrive, WriteFailPhysicalDrive>},
    {Storage::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE,
     RegisterDeviceOperation<Schema::NonVantisPhysicalDrive, ReadDeviceDiagnosticInfo>},
    {Storage::SEP::ATTR_VALUE_TYPE_SEP, RegisterDeviceOperation<Schema::SEP, ReadDeviceDiagnosticInfo>},
    {Storage::SEP::ATTR_VALUE_TYPE_SEP, RegisterDeviceOperation<Schema::SEP, ReadSEPInfo>},
    {Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
     RegisterDeviceOperation<Schema::StorageEnclosure, ReadDeviceDiagnosticInfo>},
    {Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, ReadConfigurationData>},
    {Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, ReadDeviceDiagnosticInfo>},
    {Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, ReadSerialOutputBuffer>},
    {Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA, RegisterDeviceOperation<Schema::HostBusAdapter, ReadDeviceDiagnosticInfo>},
    {Storage::Initiator::ATTR_VALUE_TYPE_INITIATOR, RegisterDeviceOperation<Schema::Initiator, ReadDeviceDiagnosticInfo>},
    {Storage::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE, RegisterDeviceOperation<Schema::TapeDrive, ReadDeviceDiagnosticInfo>},
};

} // namespace

void registerDiagnosticModOperations()
{
    registerRows(DIAGNOSTIC_MOD_ROWS);
}
