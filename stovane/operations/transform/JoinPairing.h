#pragma once

#include <cstdint>
#include <vector>

#include "commands/DriveMap.h"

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

// Writes the joined drives into a configuration record's drive map: the 4-byte map cleared,
// then the direct 16 bytes on a controller of at most 128 drives, else the extended area the
// record names (the direct bytes cleared). A map shorter than its place leaves the rest clear;
// false, the record unchanged, when the record is short or the extended area lies outside it.
bool placeDriveMap(std::vector<std::uint8_t>& record, const PhysicalDriveMap& combined, std::uint32_t physicalDriveLimit);

}  // namespace Operations::Join
