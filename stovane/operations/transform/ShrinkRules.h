#pragma once

#include <cstdint>

#include "commands/DriveMap.h"
#include "common/List.h"
#include "common/SharedPtr.h"
#include "core/Device.h"
#include "schema/Array.h"

// The rules that decide how many drives may leave an array: per logical drive the fewest
// drives that must stay and the step in which drives may leave, and whether the array's
// spares still cover the drives that stay.
namespace Operations::Shrink {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Devices = Common::list<DevicePtr>;

// The minimum of a logical drive whose RAID level cannot lose drives.
inline constexpr std::uint16_t NEVER_SHRINKS = 65535;

struct DriveCountRule {
    std::uint16_t minimumRemaining = 1;
    std::uint16_t increment = 1;
};

// The rule of one logical drive on an array of that many data drives. A RAID 50 or 60 drive
// without a usable parity-group count (none, 0, or more groups than drives when whole groups
// are to leave) is treated as a level that cannot lose drives, rather than divided by 0.
DriveCountRule driveCountRule(const Core::Device& logicalDrive, std::uint16_t dataDriveCount, bool removeParityGroups);

// The rule of the whole array: the largest minimum and the least common multiple of the
// steps over its logical drives (1 and 1 without logical drives).
DriveCountRule arrayDriveCountRule(const Devices& logicalDrives, std::uint16_t dataDriveCount, bool removeParityGroups);

// The most drives that may leave in whole steps while the minimum stays; 0 when the array
// already holds no more than the minimum.
std::uint16_t largestRemovable(const DriveCountRule& rule, std::uint16_t dataDriveCount);

// The removed count is allowed by the rule on an array of that many data drives.
bool allowsRemoval(const DriveCountRule& rule, std::uint16_t dataDriveCount, std::uint16_t removedCount);

// The sum of the logical drives' total blocks.
std::uint64_t requiredBlocks(const Devices& logicalDrives);

// The blocks of each of the array's drives that logical drives may use.
std::uint64_t usableBlocksPerDrive(const Core::Device& array);

// Every spare of the array is at least as large as the smallest data drive that stays.
// Drives without a size take no part; with no sized drive staying every spare fits.
bool sparesFit(const Schema::Array& array, const DevicePtr& controller, const PhysicalDriveMap& removed);

// The logical drives of the array, in search order.
Devices logicalDrivesOf(const DevicePtr& array);

}  // namespace Operations::Shrink
