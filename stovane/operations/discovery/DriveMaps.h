#pragma once

#include <cstdint>

#include "commands/ConfigurationRecordMaps.h"
#include "commands/DriveMap.h"
#include "commands/DriveMapTemplates.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "payload_layouts/PhysicalDriveLayouts.h"
#include "payload_layouts/ControllerLayouts.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// The drive maps of array and drive discovery: working maps sized by the controller's limits,
// the views of the controller records they are read from, and the bitwise combinations. A
// view never reads outside its record: a map placed beyond the bytes received reads empty.
namespace DriveMaps {

using DataDrives = LogicalDriveDataDriveMap;
using SpareDrives = LogicalDriveSpareDriveMap;
using ActiveSpareDrives = LogicalDriveActiveSpareMap;
using FailedDrives = LogicalDriveFailedDriveMap;
using PresentDrives = PhysicalDriveDriveMapTemplate3<IDENTIFY_CONTROLLER, 18u, 4u, 54u, 16u, 162u, 2u>;
using NonDiskDevices = PhysicalDriveDriveMapTemplate3<IDENTIFY_CONTROLLER, 31u, 4u, 86u, 16u, 166u, 2u>;

// A map taken from a command's reply.
template <class View, class Command>
PhysicalDriveMap readMap(TOLKDevice& controller, Command& command)
{
    return PhysicalDriveMap(View(controller, command.data(), command.size()));
}

// An empty map of the controller's physical-drive limit (16 bytes up to 128 drives).
PhysicalDriveMap emptyPhysicalMap(TOLKDevice& controller);
// An empty map of the controller's logical-drive limit (4 bytes up to 32 logical drives).
LogicalDriveMap emptyLogicalMap(TOLKDevice& controller);

// Drive by drive over the drives both maps can hold.
void orInto(DriveMap& target, const DriveMap& source);
void removeFrom(DriveMap& target, const DriveMap& source);
bool overlaps(const DriveMap& left, const DriveMap& right);
bool isEmpty(const DriveMap& map);

}  // namespace DriveMaps

}  // namespace Operations
