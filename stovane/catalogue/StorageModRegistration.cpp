#include "catalogue/StorageModRegistration.h"

#include "catalogue/RegistrationRow.h"
#include "commands/SCSIStatus.h"
#include "operations/controller_info/ReadArrayControllerBootableStatus.h"
#include "operations/controller_info/ReadArrayControllerInfo.h"
#include "operations/controller_info/ReadStorageSystemInfo.h"
#include "operations/drive_info/ReadArrayInfo.h"
#include "operations/drive_info/ReadExpandRebuildInfo.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "operations/drive_info/ReadPhysicalDriveInfo.h"
#include "operations/drive_info/ReadSSDInfo.h"
#include "schema/DeviceOperationCreator.h"
#include "interface/StorageModNames.h"
#include "transport/LowLevelStatus.h"
#include "transport/SenseData.h"

#include <cstdint>

namespace {

namespace OperationReturn = Interface::StorageMod::OperationReturn;

namespace Names = Interface::StorageMod;

// One row per (device type, operation class), in registration order. A row names the type
// constant and RegisterDeviceOperation<DeviceClass, OperationClass>; an operation class gets
// its rows when it is built.
constexpr RegistrationTable STORAGE_MOD_ROWS = {
    {Names::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::ReadArrayControllerInfo>},
    {Names::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
     RegisterDeviceOperation<Schema::ArrayController, Operations::ReadArrayControllerBootableStatus>},
    {Names::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM,
     RegisterDeviceOperation<Schema::StorageSystem, Operations::ReadStorageSystemInfo>},
    {Names::Array::ATTR_VALUE_TYPE_ARRAY, RegisterDeviceOperation<Schema::Array, Operations::ReadArrayInfo>},
    {Names::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::ReadLogicalDriveInfo>},
    {Names::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE,
     RegisterDeviceOperation<Schema::LogicalDrive, Operations::ReadExpandRebuildInfo>},
    {Names::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     RegisterDeviceOperation<Schema::PhysicalDrive, Operations::ReadPhysicalDriveInfo>},
    {Names::PhysicalDrive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE,
     RegisterDeviceOperation<Schema::PhysicalDrive, Operations::ReadSSDInfo>},
    {Names::NonVantisPhysicalDrive::ATTR_VALUE_TYPE_NON_VANTIS_PHYSICAL_DRIVE,
     RegisterDeviceOperation<Schema::NonVantisPhysicalDrive, Operations::ReadSSDInfo>},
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
    registerRows(STORAGE_MOD_ROWS);
    addStatusRules();
}
