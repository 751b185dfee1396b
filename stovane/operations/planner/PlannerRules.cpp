#include "operations/planner/PlannerRules.h"

#include <algorithm>
#include <bit>
#include <limits>

#include "interface/GlobalCapabilityMask.h"
#include "interface/StorageModNames.h"
#include "schema/LogicalDriveGeometry.h"
#include "transport/TOLKDevice.h"

namespace Operations::Planner {

namespace {

// A map of a fixed byte size bound nowhere.
class PlainDriveMap : public DriveMap {
public:
    explicit PlainDriveMap(std::uint32_t byteCount) { sizePlain(byteCount); }
};

std::size_t sharedBytes(const DriveMap& left, const DriveMap& right)
{
    return std::min(left.bytes().size(), right.bytes().size());
}

}  // namespace

bool alignmentSupport()
{
    return Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport;
}

PhysicalDriveMap driveMapFor(TOLKDevice* controller)
{
    if (controller == nullptr) {
        return emptyDriveMap(SMALL_MAP_BYTES);
    }
    return PhysicalDriveMap(*controller);
}

PhysicalDriveMap emptyDriveMap(std::uint32_t byteCount)
{
    return PhysicalDriveMap(PlainDriveMap(byteCount));
}

std::uint16_t driveCount(const DriveMap& map)
{
    std::uint32_t count = 0;
    for (const std::uint8_t byte : map.bytes()) {
        count += static_cast<std::uint32_t>(std::popcount(byte));
    }
    return static_cast<std::uint16_t>(count);
}

void addDrives(DriveMap& target, const DriveMap& source)
{
    const std::size_t shared = sharedBytes(target, source);
    for (std::size_t byte = 0; byte < shared; ++byte) {
        for (std::uint32_t bit = 0; bit < 8; ++bit) {
            if ((source.bytes()[byte] >> bit) & 1U) {
                target.setDrive(static_cast<std::uint32_t>(byte * 8 + bit));
            }
        }
    }
}

void clearDrives(DriveMap& target)
{
    const std::uint32_t drives = static_cast<std::uint32_t>(target.bytes().size() * 8);
    for (std::uint32_t drive = 0; drive < drives; ++drive) {
        target.clearDrive(drive);
    }
}

void removeDrives(DriveMap& target, const DriveMap& source)
{
    const std::size_t shared = sharedBytes(target, source);
    for (std::size_t byte = 0; byte < shared; ++byte) {
        for (std::uint32_t bit = 0; bit < 8; ++bit) {
            if ((source.bytes()[byte] >> bit) & 1U) {
                target.clearDrive(static_cast<std::uint32_t>(byte * 8 + bit));
            }
        }
    }
}

void replaceDrives(DriveMap& target, const DriveMap& source)
{
    clearDrives(target);
    addDrives(target, source);
}

bool sameDrives(const DriveMap& left, const DriveMap& right)
{
    return left.bytes() == right.bytes();
}

std::uint16_t dataDriveCount(const Common::string& raid, std::uint16_t drives, std::uint8_t parityGroups)
{
    std::uint16_t data = 0;
    Schema::LogicalDriveGeometry::calculateDataDriveCount(raid, drives, parityGroups, data);
    return data;
}

std::uint64_t blocksPerDrive(std::uint64_t useableBlocks, std::uint16_t stripeSize, std::uint16_t dataDrives,
                             std::uint64_t previous)
{
    if (stripeSize == 0 || dataDrives == 0) {
        return previous;
    }
    const std::uint64_t strip = stripeSize;
    const std::uint64_t row = static_cast<std::uint32_t>(stripeSize * static_cast<std::uint32_t>(dataDrives));
    if ((useableBlocks / strip) % dataDrives == 0) {
        return (useableBlocks / row) * strip + useableBlocks % strip;
    }
    return (useableBlocks / row + 1) * strip;
}

std::uint64_t roundUp(std::uint64_t offset, std::uint64_t unit)
{
    if (unit == 0 || offset % unit == 0) {
        return offset;
    }
    return offset + (unit - offset % unit);
}

std::uint16_t alignmentUnit(std::uint32_t alignmentBytes)
{
    const std::uint32_t blocks = alignmentBytes / BLOCK_BYTES;
    return blocks > std::numeric_limits<std::uint16_t>::max() ? 0 : static_cast<std::uint16_t>(blocks);
}

bool isRaid(const Common::string& raid, const char* level)
{
    return raid == Common::string(level);
}

bool isParityGroupRaid(const Common::string& raid)
{
    namespace Names = Interface::StorageMod::LogicalDrive;
    return isRaid(raid, Names::ATTR_VALUE_RAID_50) || isRaid(raid, Names::ATTR_VALUE_RAID_60);
}

}  // namespace Operations::Planner
