#pragma once

#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/InterfaceName.h"
#include "interface/ShowViewNames.h"
#include "interface/StorageModNames.h"

// Attribute names and values that the diagnostic report's titles and status messages test,
// in the storage module's class scopes (beside those of the headers above).

namespace Interface::StorageMod::ArrayController {
// Why a drive is not supported for configuration.
INTERFACE_NAME(ATTR_VALUE_ZOQ_SUPPORT_SATA_DRIVE_NOT_SUPPORTED)
INTERFACE_NAME(ATTR_VALUE_ZOQ_SUPPORT_SINGLE_PORTED_DRIVE_NOT_SUPPORTED)
INTERFACE_NAME(ATTR_VALUE_ZOQ_SUPPORT_SMALLER_CAPACITY_DRIVE_NOT_SUPPORTED)
INTERFACE_NAME(ATTR_VALUE_ZOQ_SUPPORT_UNRECOGNIZED_DRIVE)
INTERFACE_NAME(ATTR_VALUE_ZOQ_SUPPORT_UNSUPPORTED_CONFIGURATION_DATA_ON_DRIVE)
} // namespace Interface::StorageMod::ArrayController

namespace Interface::StorageMod::PhysicalDrive {
// The erase state of a drive whose status is erase in progress: the values the drive read
// publishes.
using LogicalDrive::ATTR_VALUE_ERASE_STATUS_ERASING;
using LogicalDrive::ATTR_VALUE_ERASE_STATUS_QUEUED_FOR_ERASE;
using LogicalDrive::ATTR_VALUE_ERASE_STATUS_COMPLETED;
using LogicalDrive::ATTR_VALUE_ERASE_STATUS_ABORTED;
using LogicalDrive::ATTR_VALUE_ERASE_STATUS_FAILED;
} // namespace Interface::StorageMod::PhysicalDrive
