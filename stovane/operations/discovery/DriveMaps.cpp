/*
 * Builds empty working maps sized by a controller's limits and combines maps drive by drive. Of
 * two maps passed in, only the target ever changes. Maps of different sizes may be mixed, because
 * the loops here stop at the smaller capacity.
 */
#include "operations/discovery/DriveMaps.h"

#include <algorithm>

namespace Operations::DriveMaps {

namespace {

// A map of a given size, bound nowhere in a record.
class SizedMap : public DriveMap {
public:
    SizedMap(std::uint16_t limit, std::uint16_t threshold, std::uint32_t smallBytes)
    {
        // A limit above the threshold is rounded up to whole bytes, so 129 drives take (129 + 7) /
        // 8 = 17 bytes; at or below the threshold the fixed small size is used.
        bind(0, limit > threshold ? (limit + 7u) / 8u : smallBytes, 0, 0);
        allocate();
    }
};

constexpr std::uint32_t SMALL_PHYSICAL_MAP_BYTES = 16;
constexpr std::uint32_t SMALL_LOGICAL_MAP_BYTES = 4;

std::uint32_t commonDrives(const DriveMap& left, const DriveMap& right)
{
    return std::min(left.getMaxDrives(), right.getMaxDrives());
}

}  // namespace

PhysicalDriveMap emptyPhysicalMap(TOLKDevice& controller)
{
    return PhysicalDriveMap(
        SizedMap(controller.getMaxPhysicalDrives(), TOLKDevice::PHYSICAL_DRIVE_THRESHOLD, SMALL_PHYSICAL_MAP_BYTES));
}

LogicalDriveMap emptyLogicalMap(TOLKDevice& controller)
{
    return LogicalDriveMap(
        SizedMap(controller.getMaxLogicalDrives(), TOLKDevice::LOGICAL_DRIVE_THRESHOLD, SMALL_LOGICAL_MAP_BYTES));
}

void orInto(DriveMap& target, const DriveMap& source)
{
    target.addDrivesOf(source);
}

void removeFrom(DriveMap& target, const DriveMap& source)
{
    for (std::uint32_t drive = 0; drive < commonDrives(target, source); ++drive) {
        if (source.isDriveSet(drive)) {
            target.clearDrive(drive);
        }
    }
}

bool overlaps(const DriveMap& left, const DriveMap& right)
{
    for (std::uint32_t drive = 0; drive < commonDrives(left, right); ++drive) {
        if (left.isDriveSet(drive) && right.isDriveSet(drive)) {
            return true;
        }
    }
    return false;
}

bool isEmpty(const DriveMap& map)
{
    // Whole bytes are compared, not drives, so a stray bit past the last drive also makes the map
    // count as not empty. A map without bytes is empty.
    const std::vector<std::uint8_t>& bytes = map.bytes();
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

}  // namespace Operations::DriveMaps
