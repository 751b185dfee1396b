/*
 * Works out how many drives can leave an array and whether its spares still suffice afterwards.
 * Each logical drive yields a rule of a minimum and a step, the rules are merged into one for the
 * array, and largestRemovable and allowsRemoval apply the merged rule to drive counts. The block
 * helpers supply the sizes for a capacity comparison, which is left to the caller. Nothing here
 * changes a device.
 */
#include "operations/transform/ShrinkRules.h"

#include <algorithm>
#include <limits>

#include "common/Multiples.h"
#include "common/NumberParsing.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DeviceSearches.h"
#include "schema/PhysicalDrive.h"

namespace Operations::Shrink {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Physical = Interface::StorageMod::PhysicalDrive;

// No 16-bit drive count exceeds this minimum, so largestRemovable gives 0. As the array rule takes
// the largest minimum, one such logical drive holds back the whole array.
constexpr DriveCountRule CANNOT_SHRINK{NEVER_SHRINKS, 1};

// The rule reads as minimum, then step: RAID 5 with {3, 1} keeps three drives and lets others
// leave singly, while RAID 10 with {2, 2} loses them in pairs.
struct FixedRule {
    const char* raid;
    DriveCountRule rule;
};

// The levels whose rule does not depend on parity groups.
constexpr FixedRule FIXED_RULES[] = {
    {DriveNames::ATTR_VALUE_RAID_0, {1, 1}},      {DriveNames::ATTR_VALUE_RAID_1, {2, 2}},
    {DriveNames::ATTR_VALUE_RAID_10, {2, 2}},     {DriveNames::ATTR_VALUE_RAID_5, {3, 1}},
    {DriveNames::ATTR_VALUE_RAID_1ADM, {3, 3}},   {DriveNames::ATTR_VALUE_RAID_10ADM, {3, 3}},
    {DriveNames::ATTR_VALUE_RAID_6, {4, 1}},
};

// Drives that must stay in each parity group when drives leave every group.
constexpr std::uint16_t RAID_50_DRIVES_PER_GROUP = 3;
constexpr std::uint16_t RAID_60_DRIVES_PER_GROUP = 4;
// Parity groups that must stay when whole groups leave.
constexpr std::uint16_t GROUPS_KEPT = 2;

std::uint64_t blocksOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(name));
}

// The range test comes first, so isDriveSet is not asked about a number beyond the map.
bool inMap(const DriveMap& map, std::uint32_t drive)
{
    return drive < map.getMaxDrives() && map.isDriveSet(drive);
}

// The physical drives below the controller of the drive type, in search order.
Devices physicalDrives(const DevicePtr& controller, const char* driveType)
{
    return findBelow(controller, {{Interface::MAVEMod::Device::ATTR_NAME_TYPE, Physical::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                                                     {Physical::ATTR_NAME_DRIVE_TYPE, driveType}});
}

// Answers false and leaves number untouched for a device that is not a Schema::PhysicalDrive.
bool deviceNumberOf(const DevicePtr& drive, std::uint32_t& number)
{
    const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive.get());
    if (physical == nullptr)
        return false;
    number = physical->getDeviceNumber();
    return true;
}

}  // namespace

DriveCountRule driveCountRule(const Core::Device& logicalDrive, std::uint16_t dataDriveCount, bool removeParityGroups)
{
    const Common::string raid = logicalDrive.GetValueFor(DriveNames::ATTR_NAME_RAID);
    for (const FixedRule& fixed : FIXED_RULES) {
        if (raid == fixed.raid)
            return fixed.rule;
    }
    const bool raid50 = raid == DriveNames::ATTR_VALUE_RAID_50;
    if (!raid50 && raid != DriveNames::ATTR_VALUE_RAID_60)
        return CANNOT_SHRINK;
    const auto groups = Common::toNumber<unsigned short>(logicalDrive.GetValueFor(DriveNames::ATTR_NAME_PARITY_GROUP_COUNT));
    if (groups == 0)
        return CANNOT_SHRINK;
    // Whole groups leave here, so the step is the size of a group: 12 drives in 3 groups give
    // groups of 4, a minimum of 8 and a step of 4.
    if (removeParityGroups) {
        const auto groupSize = static_cast<std::uint16_t>(dataDriveCount / groups);
        if (groupSize == 0)
            return CANNOT_SHRINK;
        return {static_cast<std::uint16_t>(groupSize * GROUPS_KEPT), groupSize};
    }
    // Every group gives up the same number of drives, so the step is the group count: RAID 50 with
    // 3 groups keeps at least 9 drives and loses them 3 at a time.
    const std::uint16_t perGroup = raid50 ? RAID_50_DRIVES_PER_GROUP : RAID_60_DRIVES_PER_GROUP;
    return {static_cast<std::uint16_t>(perGroup * groups), groups};
}

DriveCountRule arrayDriveCountRule(const Devices& logicalDrives, std::uint16_t dataDriveCount, bool removeParityGroups)
{
    DriveCountRule array;
    for (const DevicePtr& drive : logicalDrives) {
        const DriveCountRule own = driveCountRule(*drive, dataDriveCount, removeParityGroups);
        // Both parts must suit every logical drive. RAID 5 with {3, 1} beside RAID 10 with {2, 2}
        // gives {3, 2}.
        array.minimumRemaining = std::max(array.minimumRemaining, own.minimumRemaining);
        array.increment = static_cast<std::uint16_t>(Common::leastCommonMultiple(array.increment, own.increment));
        // largestRemovable divides by the step and allowsRemoval takes a remainder by it, so a
        // step of 0 must not leave this function.
        if (array.increment == 0)
            array.increment = 1;
    }
    return array;
}

std::uint16_t largestRemovable(const DriveCountRule& rule, std::uint16_t dataDriveCount)
{
    if (dataDriveCount <= rule.minimumRemaining)
        return 0;
    // Rounds down to whole steps: 10 drives under {3, 2} have 7 to spare, of which 6 may leave.
    const auto spare = static_cast<std::uint32_t>(dataDriveCount - rule.minimumRemaining);
    return static_cast<std::uint16_t>(rule.increment * (spare / rule.increment));
}

bool allowsRemoval(const DriveCountRule& rule, std::uint16_t dataDriveCount, std::uint16_t removedCount)
{
    // Keeps the subtraction below from wrapping around to a large remaining count.
    if (removedCount > dataDriveCount)
        return false;
    const auto remaining = static_cast<std::uint16_t>(dataDriveCount - removedCount);
    return remaining >= rule.minimumRemaining && removedCount <= largestRemovable(rule, dataDriveCount) &&
           removedCount % rule.increment == 0;
}

std::uint64_t requiredBlocks(const Devices& logicalDrives)
{
    std::uint64_t blocks = 0;
    for (const DevicePtr& drive : logicalDrives)
        blocks += blocksOf(*drive, DriveNames::ATTR_NAME_TOTAL_BLOCKS);
    return blocks;
}

std::uint64_t usableBlocksPerDrive(const Core::Device& array)
{
    const std::uint64_t total = blocksOf(array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE);
    const auto reserved = Common::toNumber<unsigned int>(array.GetValueFor(ArrayNames::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE));
    // Guards the unsigned subtraction; a reservation as large as the drive leaves 0 usable blocks.
    return total > reserved ? total - reserved : 0;
}

// The first pass finds the smallest data drive that stays, the second holds the array's spares
// against it. With drives of 1000 and 1200 blocks a spare of 1100 fits, but once the 1000-block
// drive leaves, the measure rises to 1200 and the same spare fails.
bool sparesFit(const Schema::Array& array, const DevicePtr& controller, const PhysicalDriveMap& removed)
{
    std::uint64_t smallest = std::numeric_limits<std::uint64_t>::max();
    for (const DevicePtr& drive : physicalDrives(controller, Physical::ATTR_VALUE_DRIVE_TYPE_DATA)) {
        std::uint32_t number = 0;
        // The search covers the whole controller, so the array's own data map is needed to pass
        // over drives of other arrays.
        if (!deviceNumberOf(drive, number) || inMap(removed, number) || !inMap(array.getDataDriveMap(), number) ||
            !drive->HasAttribute(Physical::ATTR_NAME_TOTAL_BLOCKS))
            continue;
        smallest = std::min(smallest, blocksOf(*drive, Physical::ATTR_NAME_TOTAL_BLOCKS));
    }
    // Without a sized drive that stays there is nothing to measure a spare against.
    if (smallest == std::numeric_limits<std::uint64_t>::max())
        return true;
    for (const DevicePtr& spare : physicalDrives(controller, Physical::ATTR_VALUE_DRIVE_TYPE_SPARE)) {
        std::uint32_t number = 0;
        if (!deviceNumberOf(spare, number) || !inMap(array.getSpareDriveMap(), number) ||
            !spare->HasAttribute(Physical::ATTR_NAME_TOTAL_BLOCKS))
            continue;
        // A spare of exactly the smallest size is large enough.
        if (blocksOf(*spare, Physical::ATTR_NAME_TOTAL_BLOCKS) < smallest)
            return false;
    }
    return true;
}

Devices logicalDrivesOf(const DevicePtr& array)
{
    return logicalDrivesBelow(array);
}

}  // namespace Operations::Shrink
