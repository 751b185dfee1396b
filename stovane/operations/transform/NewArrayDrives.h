#pragma once

#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "core/OperationReturn.h"
#include "transport/TOLKDevice.h"

// The new array that a move or a replacement builds from the unassigned drives its
// ATTR_NAME_UNIQUE_ID arguments name, all of one interface.
namespace Operations::Transform {

struct NewArrayDrives {
    PhysicalDriveMap map;
    Common::string interfaceValue;
};

// Walks the drive arguments: each drive found is marked a data drive and set in the map; a
// unique id of a device that is not a physical drive is passed over. An unknown id or a drive
// of another interface than the first makes the result fail; the walk then ends when
// stopAtFailure is set and goes on otherwise (a later failure replacing an earlier one).
Core::OperationReturn collectNewArrayDrives(Core::DeviceOperation& operation, const Common::shared_ptr<Core::Device>& owner,
                                            bool stopAtFailure, NewArrayDrives& drives);

// Builds the array of the drives below the owning controller and re-enumerates it; target
// receives it. Nothing is built without an interface, without drives or without the
// controller's command interface (target then stays empty).
Core::OperationReturn publishNewArray(const NewArrayDrives& drives, const Common::shared_ptr<Core::Device>& owner,
                                      TOLKDevice* access, Common::shared_ptr<Core::Device>& target);

}  // namespace Operations::Transform
