#pragma once

#include <vector>

#include "common/SharedPtr.h"
#include "core/Device.h"

// How the logical drives of a split array and of its partner pair up for a join: by position
// in ascending data-offset order, each pair naming the other by its signatures.
namespace Operations::Join {

using DevicePtr = Common::shared_ptr<Core::Device>;
using DriveList = std::vector<DevicePtr>;

// The logical drives below the array in ascending data offset; drives of one offset keep
// their search order.
DriveList drivesByOffset(const DevicePtr& array);

// Each drive's signature is the other's partner signature; an absent signature reads as
// empty text.
bool signaturesPair(const Core::Device& first, const Core::Device& second);

// The controller mirrors a logical drive more than two ways.
bool nWayMirroring(const Core::Device& controller);

bool isRaid0(const Core::Device& logicalDrive);
// RAID 1 or RAID 1+0.
bool isMirrored(const Core::Device& logicalDrive);

}  // namespace Operations::Join
