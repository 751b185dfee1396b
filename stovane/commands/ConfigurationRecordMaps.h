#pragma once

#include "commands/DriveMapTemplates.h"
#include "payload_layouts/LogicalDriveLayouts.h"

// The two drive maps of a logical drive's configuration record, each in its three homes: the
// small 4-byte field, the big 16-byte field and the extended area found through a 16-bit
// offset, chosen by the controller's drive counts.
using LogicalDriveDataDriveMap = PhysicalDriveDriveMapTemplate3<LOGICAL_DRIVE_CONFIG, 46u, 4u, 98u, 16u, 250u, 2u>;
using LogicalDriveSpareDriveMap = PhysicalDriveDriveMapTemplate3<LOGICAL_DRIVE_CONFIG, 52u, 4u, 114u, 16u, 252u, 2u>;

// Two drive maps of a logical drive's status record, in the same three homes: its active spares
// and its failed drives.
using LogicalDriveActiveSpareMap = PhysicalDriveDriveMapTemplate3<LOGICAL_DRIVE_STATUS, 494u, 4u, 827u, 16u, 1008u, 2u>;
using LogicalDriveFailedDriveMap = PhysicalDriveDriveMapTemplate3<LOGICAL_DRIVE_STATUS, 1u, 4u, 539u, 16u, 1004u, 2u>;
