#pragma once

#include "payload_layouts/ControllerLayouts.h"
#include "commands/DriveMapTemplates.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"

// The drive maps and per-drive arrays that the structure dumps read, each with the places its
// structure can hold it in (fixed fields first, offset field last). The controller's drive
// limits choose the place; a map whose place lies outside the reply loads as all zeros and
// says so (DriveMap::loadFailed).
namespace DumpDriveMaps {

// IDENTIFY_CONTROLLER: dwDrivePresentMap, pbBigDrivePresentMap, wOffsetToExtendedDrivePresentMap.
using DrivePresentMap = PhysicalDriveDriveMapTemplate3<IDENTIFY_CONTROLLER, 18u, 4u, 54u, 16u, 162u, 2u>;

// SENSE_BUS_PARAMETERS: the installed drives and the drives on the bus.
using InstalledDriveMap = PhysicalDriveDriveMapTemplate3<SENSE_BUS_PARAMETERS, 37u, 4u, 216u, 16u, 405u, 2u>;
using BusDriveMap = PhysicalDriveDriveMapTemplate3<SENSE_BUS_PARAMETERS, 200u, 4u, 232u, 16u, 407u, 2u>;

// CACHE_CONFIG_STATUS: the logical drives whose cache is disabled, dwCacheDisabledMap or the
// map at wOffsetToExtendedCacheDisabledMap.
using CacheDisabledMap = LogicalDriveDriveMapTemplate2<CACHE_CONFIG_STATUS, 0u, 4u, 9u, 2u>;

// SENSE_MNP_VIOLATIONS: one flag byte per drive.
using ThresholdViolationFlags = PhysicalDriveByteArrayTemplate2<SENSE_MNP_VIOLATIONS, 0u, 256u, 256u, 2u>;

// SURFACE_STATUS: one entry per logical drive ...
using SurfaceAnalysisStatus = LogicalDriveByteWordArrayTemplate2<SURFACE_STATUS, 1230u, 32u, 1394u, 4u>;
using SurfaceAnalysisPassTime = LogicalDriveDWordArrayTemplate2<SURFACE_STATUS, 270u, 128u, 1398u, 4u>;
using SurfaceAnalysisPassCount = LogicalDriveDWordArrayTemplate2<SURFACE_STATUS, 398u, 128u, 1402u, 4u>;
using ControllerResets = LogicalDriveWordArrayTemplate2<SURFACE_STATUS, 526u, 64u, 1406u, 4u>;
using BlocksReassigned = LogicalDriveDWordArrayTemplate2<SURFACE_STATUS, 590u, 128u, 1410u, 4u>;
using InconsistentBlock = LogicalDriveDWordQWordArrayTemplate2<SURFACE_STATUS, 1262u, 128u, 1414u, 4u>;
// ... and one per physical drive.
using CurrentBlock = PhysicalDriveDWordDWordQWordArrayTemplate3<SURFACE_STATUS, 102u, 128u, 718u, 512u, 1418u, 4u>;

} // namespace DumpDriveMaps
