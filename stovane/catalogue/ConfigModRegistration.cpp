#include "catalogue/ConfigModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "schema/DeviceOperationCreator.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/WriteAlignLogicalDrives.h"
#include "operations/config_maintenance/WriteClearConfiguration.h"
#include "operations/config_maintenance/WriteCreateInitiator.h"
#include "operations/config_maintenance/WriteCreateSplitMirrorBackup.h"
#include "operations/config_maintenance/WriteDeleteArray.h"
#include "operations/config_maintenance/WriteDeleteLogicalDrive.h"
#include "operations/config_maintenance/WriteDeviceBlink.h"
#include "operations/config_maintenance/WriteModifyRIS.h"
#include "operations/config_maintenance/ZELRModeWrites.h"
#include "operations/controller_info/SEPSettingsReads.h"
#include "operations/controller_settings/StorageSystemLockWrites.h"
#include "operations/controller_settings/WriteDisableOtherController.h"
#include "operations/controller_settings/WriteFlushDisableCache.h"
#include "operations/controller_settings/WriteManageControllerParameters.h"
#include "operations/controller_settings/WriteSetDriveWriteCache.h"
#include "operations/controller_settings/WriteSetBootController.h"
#include "operations/controller_settings/WriteSetBootDevice.h"
#include "operations/controller_settings/WriteSetBootVolume.h"
#include "operations/controller_settings/WriteManageAdvancedControllerParameters.h"
#include "operations/controller_settings/WriteManageArrayAccelerator.h"
#include "operations/controller_settings/WriteManageBoxName.h"
#include "operations/controller_settings/WriteSetAsymmetricalActiveActiveSubmode.h"
#include "operations/controller_settings/WriteSetHBAMode.h"
#include "operations/controller_settings/WriteSetSplitReadCache.h"
#include "operations/creation/WriteAutoConfigureStorage.h"
#include "operations/maintenance/WriteEnableErasedDrive.h"
#include "operations/maintenance/WriteEraseDrive.h"
#include "operations/maintenance/WriteManageSpareDrive.h"
#include "operations/maintenance/WriteReenableLogicalDrive.h"
#include "operations/maintenance/WriteSetSpareMode.h"
#include "operations/maintenance/WriteStopDriveErase.h"
#include "operations/maintenance/WriteSetSEPConfigurationMode.h"
#include "operations/maintenance/WriteSetSEPZoning.h"
#include "operations/maintenance/WriteSetStorageEnclosureSerialNumber.h"
#include "operations/creation/WriteConfigureUnassignedPhysicalDrive.h"
#include "operations/creation/WriteConfigureUnusedSpace.h"
#include "operations/creation/WriteCreateArray.h"
#include "operations/creation/WriteCreateCachingArray.h"
#include "operations/creation/WriteCreateCachingLogicalDrive.h"
#include "operations/creation/WriteCreateLogicalDrive.h"
#include "operations/mirror/WriteMirrorArray.h"
#include "operations/mirror/WriteManageSplitMirrorBackup.h"
#include "operations/mirror/WriteSplitArray.h"
#include "operations/presentation/WriteManageConnectionName.h"
#include "operations/presentation/WriteManageHostMode.h"
#include "operations/presentation/WriteManageLogicalDriveAcceleration.h"
#include "operations/presentation/WriteManageSSDCaching.h"
#include "operations/presentation/WriteManageSSPACL.h"
#include "operations/presentation/WriteManageSSPState.h"
#include "operations/presentation/WriteRenumberLogicalDrive.h"
#include "operations/presentation/WriteSetLogicalDriveName.h"
#include "operations/presentation/WriteSetPreferredPath.h"
#include "operations/presentation/WriteSetVolumeVisibility.h"
#include "operations/transform/WriteExpandArray.h"
#include "operations/transform/WriteExtendLogicalDrive.h"
#include "operations/transform/WriteHealArray.h"
#include "operations/transform/WriteJoinArray.h"
#include "operations/transform/WriteMigrateLogicalDrive.h"
#include "operations/transform/WriteMoveArray.h"
#include "operations/transform/WriteMoveLogicalDrive.h"
#include "operations/transform/WriteRemoveArrayGaps.h"
#include "operations/transform/WriteReplaceArray.h"
#include "operations/transform/WriteShrinkArray.h"

namespace {

// One row per (device type, operation class), in registration order. A row names the type
// constant and RegisterDeviceOperation<DeviceClass, OperationClass>; an operation class gets
// its rows when it is built.
constexpr const char* const SEP = Interface::StorageMod::SEP::ATTR_VALUE_TYPE_SEP;
constexpr const char* const ARRAY = Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY;
constexpr const char* const PHYSICAL_DRIVE = Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
constexpr const char* const CONTROLLER = Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
constexpr const char* const STORAGE_SYSTEM = Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
constexpr const char* const STORAGE_ENCLOSURE = Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
constexpr const char* const TAPE_DRIVE = Interface::StorageMod::TapeDrive::ATTR_VALUE_TYPE_TAPE_DRIVE;

constexpr RegistrationTable CONFIG_MOD_ROWS = {
    // The controller's own cache, its partner, and the storage-system lock.
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteFlushDisableCache>},
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteDisableOtherController>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteLockStorageSystem>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteUnlockStorageSystem>},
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
    // Device blink, on every kind of device it visits.
    {Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::WriteDeviceBlink>},
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteDeviceBlink>},
    {Interface::StorageMod::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE,
     RegisterDeviceOperation<Schema::StorageEnclosure, Operations::WriteDeviceBlink>},
    {Interface::StorageMod::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE,
     RegisterDeviceOperation<Schema::DriveCage, Operations::WriteDeviceBlink>},
    {Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteDeviceBlink>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteDeviceBlink>},
    {Interface::StorageMod::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     RegisterDeviceOperation<Schema::PhysicalDrive, Operations::WriteDeviceBlink>},
    // The creating operations.
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteCreateLogicalDrive>},
    // Caching logical drives, on the caching array or on the data logical drive to cache.
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteCreateCachingLogicalDrive>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteCreateCachingLogicalDrive>},
    // Arrays (plain and caching), and the configuration of unassigned drives, unused space
    // and whole controllers.
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteCreateArray>},
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteCreateCachingArray>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteCreateArray>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteCreateCachingArray>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteConfigureUnusedSpace>},
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteConfigureUnassignedPhysicalDrive>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteConfigureUnassignedPhysicalDrive>},
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteAutoConfigureStorage>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteAutoConfigureStorage>},
    // The changes of an array's geometry.
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteExpandArray>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteExtendLogicalDrive>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteHealArray>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteMigrateLogicalDrive>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteMoveArray>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteMoveLogicalDrive>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteReplaceArray>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteRemoveArrayGaps>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteShrinkArray>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteJoinArray>},
    // Initiators and split-mirror backups.
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteCreateInitiator>},
    {Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteCreateSplitMirrorBackup>},
    // The controller parameters and the drives' write cache.
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteManageControllerParameters>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteManageControllerParameters>},
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteSetDriveWriteCache>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteSetDriveWriteCache>},
    // The boot controller, boot device order and boot volumes.
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteSetBootController>},
    {Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, Operations::WriteSetBootDevice>},
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteSetBootVolume>},
    {Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, Operations::WriteSetBootVolume>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteSetBootVolume>},
    // Splitting mirrored arrays and the actions on their backups.
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteSplitArray>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteManageSplitMirrorBackup>},
    // Host presentation: selective presentation, host modes and connection names.
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteManageSSPState>},
    {Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteManageSSPACL>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteManageSSPACL>},
    {Interface::StorageMod::Initiator::ATTR_VALUE_TYPE_INITIATOR, RegisterDeviceOperation<Schema::Initiator, Operations::WriteManageHostMode>},
    {Interface::StorageMod::Initiator::ATTR_VALUE_TYPE_INITIATOR,
     RegisterDeviceOperation<Schema::Initiator, Operations::WriteManageConnectionName>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteManageLogicalDriveAcceleration>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteManageSSDCaching>},
    // The number, label, visibility and preferred path of logical drives.
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteRenumberLogicalDrive>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteSetLogicalDriveName>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteSetVolumeVisibility>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteSetVolumeVisibility>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteSetPreferredPath>},
    // Spare drives of arrays and the controller's spare activation mode.
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteManageSpareDrive>},
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteSetSpareMode>},
    // Drive erase, its stop and the return of an erased drive to service.
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, Operations::WriteEraseDrive>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteEraseDrive>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, Operations::WriteStopDriveErase>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteStopDriveErase>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, Operations::WriteEnableErasedDrive>},
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteEnableErasedDrive>},
    // Logical drives the controller disabled, back into service.
    {Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::WriteReenableLogicalDrive>},
    // The controller's advanced parameters and its array accelerator.
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteManageAdvancedControllerParameters>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteManageAdvancedControllerParameters>},
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteManageArrayAccelerator>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteManageArrayAccelerator>},
    // Controller and storage-system settings: the name, the active-active submode, the split
    // read cache and host-bus-adapter mode.
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteManageBoxName>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, Operations::WriteSetAsymmetricalActiveActiveSubmode>},
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteSetSplitReadCache>},
    // Registered, but not offered by the command-line program.
    {CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, Operations::WriteSetHBAMode>},
    {TAPE_DRIVE, RegisterDeviceOperation<Schema::TapeDrive, Operations::WriteDisableZELRMode>},
    {TAPE_DRIVE, RegisterDeviceOperation<Schema::TapeDrive, Operations::WriteEnableZELRMode>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteAlignLogicalDrives>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, Operations::WriteModifyRIS>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, Operations::WriteMirrorArray>},
    // Enclosure maintenance: the processor's configuration mode and zoning, the enclosure's
    // serial number.
    {SEP, RegisterDeviceOperation<Schema::SEP, Operations::WriteSetSEPConfigurationMode>},
    {SEP, RegisterDeviceOperation<Schema::SEP, Operations::WriteSetSEPZoning>},
    {STORAGE_ENCLOSURE, RegisterDeviceOperation<Schema::StorageEnclosure, Operations::WriteSetStorageEnclosureSerialNumber>},
};

} // namespace

void registerConfigModOperations()
{
    registerRows(CONFIG_MOD_ROWS);
}
