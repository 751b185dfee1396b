#pragma once

#include <cstdint>

#include "commands/DriveMap.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/Capability.h"
#include "core/Device.h"
#include "operations/framework/DevicePublishing.h"

namespace Operations {

// The unique id of the first physical drive at or below the start whose device number is
// the one given; empty when there is none.
Common::string findPhysicalDriveUniqueID(const Common::shared_ptr<Core::Device>& start, std::uint16_t deviceNumber);

// Both publishers read the mirror drive pair information of every logical drive, in list
// order, and publish only when every logical drive pairs the array's data drives as the
// first one does. The classes are "ATTR_NAME_UNIQUE_ID" (devices, closed range, absolute)
// holding the unique ids of the drives found below the controller. False, and nothing added,
// when a read fails, a later logical drive pairs differently, or nothing can be offered.

// Two-way mirrors: one single-choice class per pair, its lower drive first and the default.
bool publishMirroredDriveCapability(const PhysicalDriveMap& dataDrives, const DeviceList& logicalDrives,
                                    const Common::shared_ptr<Core::Device>& controller, Core::Capability& capability);
// Three-way mirrors: one multiple-choice class per mirror group of three drives, the first
// two the defaults.
bool publishMirroredDrivesCapability(const PhysicalDriveMap& dataDrives, const DeviceList& logicalDrives,
                                     const Common::shared_ptr<Core::Device>& controller, Core::Capability& capability);

} // namespace Operations
