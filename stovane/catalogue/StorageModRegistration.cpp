#include "catalogue/StorageModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "commands/SCSIStatus.h"
#include "core/EventSourceCreatorRegistry.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageControlNames.h"
#include "interface/StorageModNames.h"
#include "operations/control/EventSourceRadiVuraziz.h"
#include "operations/control/ReadSCSICommand.h"
#include "operations/control/ReadTOLKCommand.h"
#include "operations/control/WriteBusRescanType.h"
#include "operations/control/WriteSCSICommand.h"
#include "operations/control/WriteStorageReenumerate.h"
#include "operations/control/WriteTOLKCommand.h"
#include "operations/controller_info/ReadArrayControllerBootableStatus.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "operations/controller_info/ReadStorageSystemInfo.h"
#include "operations/discovery/AssociationArrayPhysicalDrive.h"
#include "operations/discovery/AssociationPhysicalDrivePhysicalDrive.h"
#include "operations/discovery/ControllerAssociations.h"
#include "operations/discovery/DiscoverArray.h"
#include "operations/discovery/DiscoverDiskExtent.h"
#include "operations/discovery/DiscoverDriveGroups.h"
#include "operations/discovery/DiscoverLogicalDrive.h"
#include "operations/discovery/DiscoverNonVantisPhysicalDrive.h"
#include "operations/discovery/DiscoverPhysicalDrive.h"
#include "operations/discovery/DiscoverTapeDrive.h"
#include "operations/discovery/GroupDriveAssociations.h"
#include "operations/discovery/InitiatorAssociations.h"
#include "operations/drive_info/ReadArrayInfo.h"
#include "operations/drive_info/ReadExpandRebuildInfo.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "operations/drive_info/ReadPhysicalDriveInfo.h"
#include "operations/drive_info/ReadSSDInfo.h"
#include "operations/identification/ControllerIdentificationTables.h"
#include "operations/identification/WriteAllowedControllerDiscovery.h"
#include "operations/identification/WriteSetCapabilityMask.h"
#include "operations/topology/DiscoverArrayController.h"
#include "operations/topology/DiscoverDriveCage.h"
#include "operations/topology/DiscoverExpander.h"
#include "operations/topology/DiscoverExternalArrayController.h"
#include "operations/topology/DiscoverFailedArrayController.h"
#include "operations/topology/DiscoverHostBusAdapter.h"
#include "operations/topology/DiscoverInitiator.h"
#include "operations/topology/DiscoverNonVantisController.h"
#include "operations/topology/DiscoverPairedController.h"
#include "operations/topology/DiscoverPhy.h"
#include "operations/topology/DiscoverRemoteVolumes.h"
#include "operations/topology/DiscoverSEP.h"
#include "operations/topology/DiscoverStorageEnclosure.h"
#include "operations/topology/DiscoverStorageSystem.h"
#include "schema/DeviceOperationCreator.h"
#include "schema/DiskExtent.h"
#include "schema/MirrorGroup.h"
#include "schema/NonVantisController.h"
#include "schema/ParityGroup.h"
#include "schema/TapeDrive.h"
#include "transport/LowLevelStatus.h"
#include "transport/SenseData.h"

#include <cstdint>

namespace {

namespace OperationReturn = Interface::StorageMod::OperationReturn;

namespace Storage = Interface::StorageMod;
using namespace Operations;

const char* const MOD_ROOT = Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
const char* const ARRAY_CONTROLLER = Storage::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER;
const char* const STORAGE_SYSTEM = Storage::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM;
const char* const STORAGE_ENCLOSURE = Storage::StorageEnclosure::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE;
const char* const HBA = Storage::HostBusAdapter::ATTR_VALUE_TYPE_HBA;
const char* const DRIVE_CAGE = Storage::DriveCage::ATTR_VALUE_TYPE_DRIVE_CAGE;
const char* const ARRAY = Storage::Array::ATTR_VALUE_TYPE_ARRAY;
const char* const LOGICAL_DRIVE = Storage::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE;
const char* const PHYSICAL_DRIVE = Storage::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE;
const char* const EXPANDER = Storage::Expander::ATTR_VALUE_TYPE_EXPANDER;
const char* const SEP = Storage::SEP::ATTR_VALUE_TYPE_SEP;
const char* const MIRROR_GROUP = Storage::MirrorGroup::ATTR_VALUE_TYPE_MIRROR_GROUP;
const char* const PARITY_GROUP = Storage::ParityGroup::ATTR_VALUE_TYPE_PARITY_GROUP;
const char* const NON_VANTIS_CONTROLLER = Storage::NonVantisController::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER;
const char* const NON_VANTIS_PHYSICAL_DRIVE = Storage::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE;

// One row per (device type, operation class), in registration order. A row names the type
// constant and RegisterDeviceOperation<DeviceClass, OperationClass>.
const RegistrationTable STORAGE_MOD_ROWS = {
    {MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, DiscoverArrayController>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, DiscoverArrayController>},
    {MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, DiscoverFailedArrayController>},
    {MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, DiscoverNonVantisController>},
    {MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, DiscoverHostBusAdapter>},
    {MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, DiscoverStorageSystem>},
    {MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, WriteBusRescanType>},
    {MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, WriteSetCapabilityMask>},
    {MOD_ROOT, RegisterDeviceOperation<Schema::ModRoot, WriteAllowedControllerDiscovery>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, WriteStorageReenumerate>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, WriteStorageReenumerate>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, DiscoverExpander>},
    {STORAGE_ENCLOSURE, RegisterDeviceOperation<Schema::StorageEnclosure, DiscoverExpander>},
    {STORAGE_ENCLOSURE, RegisterDeviceOperation<Schema::StorageEnclosure, DiscoverDriveCage>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, DiscoverExternalArrayController>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, DiscoverPairedController>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, DiscoverRemoteVolumes>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, DiscoverStorageEnclosure>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, DiscoverStorageEnclosure>},
    {HBA, RegisterDeviceOperation<Schema::HostBusAdapter, DiscoverStorageEnclosure>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, DiscoverSEP>},
    {STORAGE_ENCLOSURE, RegisterDeviceOperation<Schema::StorageEnclosure, DiscoverSEP>},
    {EXPANDER, RegisterDeviceOperation<Schema::Expander, DiscoverPhy>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, DiscoverPhy>},
    {SEP, RegisterDeviceOperation<Schema::SEP, DiscoverPhy>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, DiscoverInitiator>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, DiscoverArray>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, DiscoverArray>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, DiscoverLogicalDrive>},
    {LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, DiscoverMirrorGroup>},
    {LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, DiscoverParityGroup>},
    {LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, DiscoverDiskExtent>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, DiscoverPhysicalDrive>},
    {DRIVE_CAGE, RegisterDeviceOperation<Schema::DriveCage, DiscoverPhysicalDrive>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, DiscoverPhysicalDrive>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, DiscoverTapeDrive>},
    {DRIVE_CAGE, RegisterDeviceOperation<Schema::DriveCage, DiscoverTapeDrive>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, DiscoverTapeDrive>},
    {NON_VANTIS_CONTROLLER, RegisterDeviceOperation<Schema::NonVantisController, DiscoverNonVantisPhysicalDrive>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, AssociationArrayControllerHostBusAdapter>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, AssociationArrayControllerLogicalDrive>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, AssociationArrayControllerPhysicalDrive>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, AssociationArrayPhysicalDrive>},
    {LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, AssociationLogicalDriveInitiator>},
    {MIRROR_GROUP, RegisterDeviceOperation<Schema::MirrorGroup, AssociationMirrorGroupPhysicalDrive>},
    {PARITY_GROUP, RegisterDeviceOperation<Schema::ParityGroup, AssociationParityGroupPhysicalDrive>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, AssociationPhysicalDrivePhysicalDrive>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, AssociationStorageSystemInitiator>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, AssociationStorageSystemPhysicalDrive>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, ReadArrayControllerInfo>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, ReadArrayControllerBootableStatus>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, ReadStorageSystemInfo>},
    {ARRAY, RegisterDeviceOperation<Schema::Array, ReadArrayInfo>},
    {LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, ReadLogicalDriveInfo>},
    {LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, ReadExpandRebuildInfo>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, ReadPhysicalDriveInfo>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, ReadSSDInfo>},
    {NON_VANTIS_PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::NonVantisPhysicalDrive, ReadSSDInfo>},
    // Commands an application built itself, sent through the device's own interface.
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, ReadTOLKCommand>},
    {STORAGE_SYSTEM, RegisterDeviceOperation<Schema::StorageSystem, ReadTOLKCommand>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, WriteTOLKCommand>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, ReadSCSICommand>},
    {LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, ReadSCSICommand>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, ReadSCSICommand>},
    {SEP, RegisterDeviceOperation<Schema::SEP, ReadSCSICommand>},
    {ARRAY_CONTROLLER, RegisterDeviceOperation<Schema::ArrayController, WriteSCSICommand>},
    {LOGICAL_DRIVE, RegisterDeviceOperation<Schema::LogicalDrive, WriteSCSICommand>},
    {PHYSICAL_DRIVE, RegisterDeviceOperation<Schema::PhysicalDrive, WriteSCSICommand>},
    {SEP, RegisterDeviceOperation<Schema::SEP, WriteSCSICommand>},
};

// The controller's command status of a command that the device ended with an error status.
constexpr std::uint16_t COMMAND_STATUS_DEVICE_ERROR = 0x00FF;
// Additional sense codes of an ILLEGAL REQUEST.
constexpr std::uint8_t ASC_INVALID_FIELD_IN_CDB = 0x24;
constexpr std::uint8_t ASC_INVALID_FIELD_IN_PARAMETER_LIST = 0x26;

struct IllegalRequestRule {
    std::uint8_t asc;
    const char* status;
};

constexpr IllegalRequestRule ILLEGAL_REQUEST_RULES[] = {
    {ASC_INVALID_FIELD_IN_CDB, OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_CDB},
    {ASC_INVALID_FIELD_IN_PARAMETER_LIST, OperationReturn::ATTR_VALUE_STATUS_INVALID_FIELD_IN_PARAMETER_LIST},
};

struct LowLevelRule {
    std::uint32_t lowLevelStatus;
    const char* status;
};

constexpr LowLevelRule LOW_LEVEL_RULES[] = {
    {LowLevelStatus::DATA_OVERRUN, OperationReturn::ATTR_VALUE_STATUS_LOW_LEVEL_BUFFER_OVERRUN},
    {LowLevelStatus::DATA_UNDERRUN, OperationReturn::ATTR_VALUE_STATUS_LOW_LEVEL_BUFFER_UNDERRUN},
};

void addStatusRules()
{
    for (const IllegalRequestRule& rule : ILLEGAL_REQUEST_RULES) {
        SCSIStatus::addCommandStatusRule(COMMAND_STATUS_DEVICE_ERROR, SenseData::SCSI_STATUS_CHECK_CONDITION,
                                         SenseData::SENSE_KEY_ILLEGAL_REQUEST, rule.asc, SCSIStatus::ANY_BYTE,
                                         rule.status);
    }
    for (const LowLevelRule& rule : LOW_LEVEL_RULES) {
        SCSIStatus::addLowLevelStatusRule(rule.lowLevelStatus, rule.status);
    }
}

} // namespace

void registerStorageModOperations()
{
    fillControllerIdentificationTables();
    EventSourceCreatorRegistry::Register(Common::string(Storage::EventSourceRadiVuraziz::EVENT_SOURCE_INFO_MANAGER),
                                         new EventSourceCreator<EventSourceRadiVuraziz>);
    registerRows(STORAGE_MOD_ROWS);
    Schema::setStorageSystemMapBuilder(&Operations::scanStorageSystems);
    addStatusRules();
}
