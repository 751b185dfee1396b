#pragma once

#include "commands/DriveMap.h"
#include "core/Device.h"
#include "operations/topology/BusParameters.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// The drive numbers that belong to drive cages, as physical-drive and tape-drive discovery
// see them: on a controller or storage system every drive in a storage box it reports (those
// drives are left to the cages); on a drive cage the cage's own drives.
PhysicalDriveMap buildCageMap(Core::Device& parent, TOLKDevice& controller, const ReplyView& identify);

}  // namespace Operations
