#pragma once

#include <cstdint>

#include "commands/DriveMap.h"
#include "common/String.h"
#include "common/SizeUnits.h"

class TOLKDevice;

// The arithmetic and drive-map rules that the array layout planner shares between its
// model, its transformations, its checks and its commit. Block counts are in controller
// blocks; alignments are in bytes.
namespace Operations::Planner {

using Common::BLOCK_BYTES;
// The byte size of a drive map of a controller of at most 128 physical drives.
inline constexpr std::uint32_t SMALL_MAP_BYTES = 16;

// Whether logical-drive alignment is switched on for the process.
bool alignmentSupport();

// A drive map for every physical drive the controller may hold; 16 bytes without one.
PhysicalDriveMap driveMapFor(TOLKDevice* controller);
// A map of the byte count, every bit clear.
PhysicalDriveMap emptyDriveMap(std::uint32_t byteCount);
// The set bits over the whole map.
std::uint16_t driveCount(const DriveMap& map);
// Sets every bit of the source in the target, over the shorter of the two.
void addDrives(DriveMap& target, const DriveMap& source);
// Clears every bit of the target, keeping its size.
void clearDrives(DriveMap& target);
// Clears in the target every bit the source holds, over the shorter of the two.
void removeDrives(DriveMap& target, const DriveMap& source);
// The target gets exactly the source's drives (over the shorter of the two).
void replaceDrives(DriveMap& target, const DriveMap& source);
bool sameDrives(const DriveMap& left, const DriveMap& right);

// The drives that carry data for the RAID level on that many drives; 0 where the level or
// the parity groups do not suit the drives.
std::uint16_t dataDriveCount(const Common::string& raid, std::uint16_t drives, std::uint8_t parityGroups);

// The blocks a logical drive of that size takes on each data drive: whole stripe rows, plus
// the partial last strip when the data ends in the first strip of a row, else one more row.
// Without a strip size or data drive the previous value stands.
std::uint64_t blocksPerDrive(std::uint64_t useableBlocks, std::uint16_t stripeSize, std::uint16_t dataDrives,
                             std::uint64_t previous);

// The offset rounded up to a multiple of the unit; a unit of 0 leaves it.
std::uint64_t roundUp(std::uint64_t offset, std::uint64_t unit);
// An alignment in blocks as a 16-bit unit; 0 (no alignment) below one block and for a
// block count that does not fit 16 bits, rather than a unit cut to its low bits.
std::uint16_t alignmentUnit(std::uint32_t alignmentBytes);

bool isRaid(const Common::string& raid, const char* level);
bool isParityGroupRaid(const Common::string& raid);

}  // namespace Operations::Planner
