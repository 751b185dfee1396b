#pragma once

#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "operations/topology/DevicePublishing.h"

namespace Operations {

// Adds to the capability the class "ATTR_NAME_UNIQUE_ID" (devices, closed range, absolute)
// whose instances are the unique ids of the array's mirrored data drives, the physical drives
// below the controller whose numbers the data-drive map holds. False, and nothing added, when
// the array has no logical drive or none of its data drives is found: there is no mirror
// drive pair to split. One drive may be named for a two-way mirror, several for a three-way
// one.
bool publishMirroredDriveCapability(const PhysicalDriveMap& dataDrives, const DeviceList& logicalDrives,
                                    const Common::shared_ptr<Core::Device>& controller, Core::Capability& capability);
bool publishMirroredDrivesCapability(const PhysicalDriveMap& dataDrives, const DeviceList& logicalDrives,
                                     const Common::shared_ptr<Core::Device>& controller, Core::Capability& capability);

} // namespace Operations
