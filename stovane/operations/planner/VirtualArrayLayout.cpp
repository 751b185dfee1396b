#include "interface/StorageModNames.h"
#include "operations/planner/PlannerRules.h"
#include "operations/planner/VirtualArray.h"
#include "schema/LogicalDriveGeometry.h"

// The transformations of a plan: each changes planned values in memory and lays the logical
// drives out again; nothing is sent and nothing is checked here.
namespace Operations {

namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;

// Below these sizes a 32- or 63-sector drive is sized in whole cylinders.
struct BootBoundary {
    std::uint8_t sectors;
    std::uint64_t boundary;
};
constexpr BootBoundary BOOT_BOUNDARIES[] = {
    {32, Schema::LogicalDriveGeometry::MAX_BOOT_BOUNDARY_32},
    {63, Schema::LogicalDriveGeometry::MAX_BOOT_BOUNDARY_63},
};

std::uint64_t toWholeCylinders(std::uint64_t size, std::uint8_t sectors, std::uint8_t heads)
{
    for (const BootBoundary& rule : BOOT_BOUNDARIES) {
        if (sectors == rule.sectors && size < rule.boundary) {
            const std::uint64_t cylinder = std::uint64_t{sectors} * heads;
            return cylinder == 0 ? size : size / cylinder * cylinder;
        }
    }
    return size;
}

// The parity-group count after adding (or removing) drives in groups of the present size;
// a count that gives no group size stays.
std::uint8_t regroup(const VirtualLogicalDrive& drive, std::uint16_t changedDrives, bool adding)
{
    const std::uint8_t groups = drive.m_parityGroupCount;
    const std::uint16_t old = Planner::driveCount(drive.m_dataDriveMap);
    if (groups == 0 || old / groups == 0) {
        return groups;
    }
    const std::uint32_t delta = changedDrives / (old / groups);
    return static_cast<std::uint8_t>(adding ? groups + delta : groups - delta);
}

}  // namespace

void VirtualArray::alignPlacement(VirtualLogicalDrive& drive, std::uint64_t& offset, Alignment alignment) const
{
    switch (alignment) {
    case Alignment::None:
        return;
    case Alignment::Own:
        if (Planner::alignmentSupport()) {
            offset = Planner::roundUp(offset, Planner::alignmentUnit(drive.m_configuredAlignmentSize));
        }
        return;
    case Alignment::Array:
        if (Planner::alignmentSupport()) {
            drive.alignOffset(offset, m_alignmentSize);
        }
        return;
    case Alignment::ForcedArray:
        drive.alignOffset(offset, m_alignmentSize);
        return;
    }
}

void VirtualArray::layOut(Alignment alignment)
{
    std::uint64_t offset = 0;
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        alignPlacement(drive, offset, alignment);
        drive.m_dataOffset = offset;
        offset += drive.m_blocksPerDrive;
    }
}

void VirtualArray::extendLogicalDrive(const std::uint16_t& driveNumber, const std::uint64_t& newSize)
{
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        if (drive.m_driveNumber != driveNumber) {
            continue;
        }
        drive.m_useableBlocks = toWholeCylinders(newSize, drive.m_sectorsPerTrack, drive.m_heads);
        const std::uint16_t data = Planner::dataDriveCount(drive.m_raid, Planner::driveCount(m_dataDriveMap), drive.m_parityGroupCount);
        drive.m_blocksPerDrive = Planner::blocksPerDrive(drive.m_useableBlocks, drive.m_stripeSize, data, drive.m_blocksPerDrive);
    }
    layOut(Alignment::Own);
}

void VirtualArray::migrateLogicalDrive(const std::uint16_t& driveNumber, const Common::string& raid,
                                       const std::uint8_t& parityGroups, const std::uint16_t& stripeSize,
                                       const Common::string& parityShift, const Common::string& parityDistribution)
{
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        if (drive.m_driveNumber != driveNumber) {
            continue;
        }
        drive.m_parityGroupCount = parityGroups;
        drive.m_stripeSize = stripeSize;
        drive.m_raid = raid;
        drive.m_parityShift = parityShift;
        drive.m_parityDistribution = parityDistribution;
        const std::uint16_t drives = Planner::driveCount(m_dataDriveMap);
        const std::uint16_t data = Planner::dataDriveCount(raid, drives, parityGroups);
        drive.m_drivesForFaultTolerance = static_cast<std::uint8_t>(drives - data);
        drive.m_blocksPerDrive = Planner::blocksPerDrive(drive.m_useableBlocks, stripeSize, data, drive.m_blocksPerDrive);
    }
    layOut(Alignment::Own);
}

void VirtualArray::addLogicalDrive(VirtualLogicalDrive& drive)
{
    std::uint64_t offset = m_logicalDrives.empty() ? 0 : m_logicalDrives.back().plannedEnd();
    if (m_logicalDrives.empty()) {
        m_acceleratedIoPath = drive.m_configuredIoBypass && m_configuredAcceleratedIoPath;
    }
    drive.m_ioBypass = m_acceleratedIoPath;
    alignPlacement(drive, offset, Alignment::Array);
    Planner::replaceDrives(drive.m_dataDriveMap, m_dataDriveMap);
    drive.m_isNew = true;
    drive.m_dataOffset = offset;
    m_logicalDrives.push_back(drive);
}

void VirtualArray::removeLogicalDrive(const std::uint16_t& driveNumber)
{
    for (auto drive = m_logicalDrives.begin(); drive != m_logicalDrives.end(); ++drive) {
        if (drive->m_driveNumber == driveNumber) {
            m_logicalDrives.erase(drive);
            break;
        }
    }
    removeGaps();
}

void VirtualArray::removeGaps()
{
    if (!Planner::alignmentSupport()) {
        layOut(Alignment::None);
        return;
    }
    // The first real gap on the controller's geometry: free space below a drive's own
    // alignment unit is padding.
    auto first = m_logicalDrives.end();
    std::uint64_t start = 0;
    std::uint64_t previousEnd = 0;
    for (auto drive = m_logicalDrives.begin(); drive != m_logicalDrives.end(); ++drive) {
        const std::uint64_t gap = drive->m_configuredDataOffset - previousEnd;
        if (gap >= drive->m_configuredAlignmentSize / Planner::BLOCK_BYTES) {
            first = drive;
            start = previousEnd;
            break;
        }
        previousEnd = drive->configuredEnd();
    }
    if (first == m_logicalDrives.end()) {
        first = m_logicalDrives.begin();
        start = 0;
    }
    std::uint64_t offset = start;
    for (auto drive = first; drive != m_logicalDrives.end(); ++drive) {
        drive->alignOffset(offset, m_alignmentSize);
        drive->m_dataOffset = offset;
        offset += drive->m_blocksPerDrive;
    }
    if (offset <= usableBlocksPerDrive()) {
        return;
    }
    offset = start;
    for (auto drive = first; drive != m_logicalDrives.end(); ++drive) {
        drive->m_alignmentSize = drive->m_configuredAlignmentSize;
        drive->alignOffset(offset, drive->m_configuredAlignmentSize);
        drive->m_dataOffset = offset;
        offset += drive->m_blocksPerDrive;
    }
}

void VirtualArray::alignLogicalDrives()
{
    layOut(Alignment::ForcedArray);
}

void VirtualArray::expand(const PhysicalDriveMap& added, bool& addParityGroups, std::uint32_t alignment)
{
    Planner::addDrives(m_dataDriveMap, added);
    if (Planner::alignmentSupport()) {
        m_alignmentSize = alignment;
    }
    const std::uint16_t drives = Planner::driveCount(m_dataDriveMap);
    std::uint64_t offset = 0;
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        if (addParityGroups && Planner::isParityGroupRaid(drive.m_raid)) {
            drive.m_parityGroupCount = regroup(drive, Planner::driveCount(added), true);
        }
        std::uint16_t data = Planner::dataDriveCount(drive.m_raid, drives, drive.m_parityGroupCount);
        drive.m_drivesForFaultTolerance = static_cast<std::uint8_t>(drives - data);
        Planner::replaceDrives(drive.m_dataDriveMap, m_dataDriveMap);
        const bool mirrored = Planner::isRaid(drive.m_raid, DriveNames::ATTR_VALUE_RAID_1) ||
                              Planner::isRaid(drive.m_raid, DriveNames::ATTR_VALUE_RAID_10);
        if (mirrored && drives % 2 == 1) {
            if (drives >= 4 && m_raid6Supported) {
                drive.m_stripeSize = m_raid6DefaultStripeSize;
                drive.m_raid = DriveNames::ATTR_VALUE_RAID_6;
            } else if (m_raid5Supported) {
                drive.m_stripeSize = m_raid5DefaultStripeSize;
                drive.m_raid = DriveNames::ATTR_VALUE_RAID_5;
            }
            data = Planner::dataDriveCount(drive.m_raid, drives, drive.m_parityGroupCount);
            drive.m_drivesForFaultTolerance = static_cast<std::uint8_t>(drives - data);
        }
        drive.m_blocksPerDrive = Planner::blocksPerDrive(drive.m_useableBlocks, drive.m_stripeSize, data, drive.m_blocksPerDrive);
        alignPlacement(drive, offset, Alignment::Array);
        drive.m_dataOffset = offset;
        offset += drive.m_blocksPerDrive;
    }
}

void VirtualArray::shrink(const PhysicalDriveMap& removed, bool& removeParityGroups, std::uint32_t alignment)
{
    Planner::removeDrives(m_dataDriveMap, removed);
    if (Planner::alignmentSupport()) {
        m_alignmentSize = alignment;
    }
    const std::uint16_t drives = Planner::driveCount(m_dataDriveMap);
    std::uint64_t offset = 0;
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        const bool regrouped = removeParityGroups && Planner::isParityGroupRaid(drive.m_raid);
        if (regrouped) {
            drive.m_parityGroupCount = regroup(drive, Planner::driveCount(removed), false);
        }
        const std::uint16_t data = Planner::dataDriveCount(drive.m_raid, drives, drive.m_parityGroupCount);
        const bool advancedMirror = Planner::isRaid(drive.m_raid, DriveNames::ATTR_VALUE_RAID_1ADM) ||
                                    Planner::isRaid(drive.m_raid, DriveNames::ATTR_VALUE_RAID_10ADM);
        if (regrouped || advancedMirror) {
            drive.m_drivesForFaultTolerance = static_cast<std::uint8_t>(drives - data);
        }
        Planner::replaceDrives(drive.m_dataDriveMap, m_dataDriveMap);
        drive.m_blocksPerDrive = Planner::blocksPerDrive(drive.m_useableBlocks, drive.m_stripeSize, data, drive.m_blocksPerDrive);
        alignPlacement(drive, offset, Alignment::Array);
        drive.m_dataOffset = offset;
        offset += drive.m_blocksPerDrive;
    }
}

void VirtualArray::replaceDrives(const PhysicalDriveMap& dataDrives, const PhysicalDriveMap& spareDrives, std::uint32_t alignment,
                                 std::uint64_t usableBlocksPerDrive)
{
    Planner::replaceDrives(m_dataDriveMap, dataDrives);
    Planner::replaceDrives(m_spareDriveMap, spareDrives);
    if (Planner::alignmentSupport()) {
        m_alignmentSize = alignment;
    }
    const std::uint16_t drives = Planner::driveCount(m_dataDriveMap);
    std::uint64_t offset = 0;
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        const std::uint16_t data = Planner::dataDriveCount(drive.m_raid, drives, drive.m_parityGroupCount);
        Planner::replaceDrives(drive.m_dataDriveMap, m_dataDriveMap);
        drive.m_isNew = true;
        drive.m_blocksPerDrive = Planner::blocksPerDrive(drive.m_useableBlocks, drive.m_stripeSize, data, drive.m_blocksPerDrive);
        alignPlacement(drive, offset, Alignment::Array);
        drive.m_dataOffset = offset;
        offset += drive.m_blocksPerDrive;
    }
    if (!Planner::alignmentSupport() || offset <= usableBlocksPerDrive) {
        return;
    }
    offset = 0;
    for (VirtualLogicalDrive& drive : m_logicalDrives) {
        drive.m_alignmentSize = drive.m_configuredAlignmentSize;
        drive.alignOffset(offset, drive.m_configuredAlignmentSize);
        drive.m_dataOffset = offset;
        offset += drive.m_blocksPerDrive;
    }
}

}  // namespace Operations
