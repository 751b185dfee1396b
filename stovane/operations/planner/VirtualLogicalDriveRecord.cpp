#include <array>
#include <bit>
#include <cstring>
#include <utility>

#include "commands/ConfigurationRecordMaps.h"
#include "interface/DriveReadNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ParityLayoutCodes.h"
#include "operations/planner/PlannerRules.h"
#include "operations/planner/VirtualLogicalDrive.h"
#include "schema/LogicalDriveGeometry.h"
#include "transport/TOLKDevice.h"

namespace Operations {

// Writing the planned geometry of one logical drive into its configuration record.
namespace {

namespace DriveNames = Interface::StorageMod::LogicalDrive;
using Geometry = Schema::LogicalDriveGeometry;

using DataDriveMapPlaces = LogicalDriveDataDriveMap;
using SpareDriveMapPlaces = LogicalDriveSpareDriveMap;

constexpr std::uint8_t DISTRIBUTION_STRIPED = 2;
constexpr std::uint8_t DISTRIBUTION_PARITY_GROUPS = 7;
constexpr std::uint8_t IO_BYPASS_FLAG = 0x08;
constexpr std::uint8_t ALIGNMENT_EXPONENT_BASE = 9;

struct RaidCode {
    const char* raid;
    std::uint16_t faultToleranceMode;
    bool parityGroups;
};

// In the order the levels are matched.
constexpr std::array<RaidCode, 10> RAID_CODES{{
    {DriveNames::ATTR_VALUE_RAID_60, 5, true},
    {DriveNames::ATTR_VALUE_RAID_6, 5, false},
    {DriveNames::ATTR_VALUE_RAID_50, 3, true},
    {DriveNames::ATTR_VALUE_RAID_5, 3, false},
    {DriveNames::ATTR_VALUE_RAID_4, 1, false},
    {DriveNames::ATTR_VALUE_RAID_1, 2, false},
    {DriveNames::ATTR_VALUE_RAID_1ADM, 6, false},
    {DriveNames::ATTR_VALUE_RAID_10, 2, false},
    {DriveNames::ATTR_VALUE_RAID_10ADM, 6, false},
    {DriveNames::ATTR_VALUE_RAID_0, 0, false},
}};

// The base-2 exponent of the alignment in 512-byte blocks, kept to 8 bits.
std::uint8_t alignmentExponent(std::uint32_t alignment)
{
    const std::uint32_t halvings = alignment == 0 ? 0 : static_cast<std::uint32_t>(std::bit_width(alignment) - 1);
    return static_cast<std::uint8_t>(halvings - ALIGNMENT_EXPONENT_BASE);
}

}  // namespace

bool VirtualLogicalDrive::buildConfiguration(TOLKDevice& controller, const Core::Device& offsetDevice,
                                             std::vector<std::uint8_t>& payload, const DriveMap& spares, bool hasGaps) const
{
    if (payload.size() < sizeof(LOGICAL_DRIVE_CONFIG)) {
        return false;
    }
    const Core::Device& device = m_device ? *m_device : offsetDevice;
    std::vector<std::uint8_t> changed = payload;
    PhysicalDriveMap spareMap = Planner::emptyDriveMap(static_cast<std::uint32_t>(m_dataDriveMap.bytes().size()));
    if (!Planner::isRaid(m_raid, DriveNames::ATTR_VALUE_RAID_0) || m_predictiveSpareRebuild) {
        Planner::addDrives(spareMap, spares);
    }
    DataDriveMapPlaces dataPlaces(controller, m_dataDriveMap);
    SpareDriveMapPlaces sparePlaces(controller, spareMap);
    if (!dataPlaces.writeBack(changed) || !sparePlaces.writeBack(changed)) {
        return false;
    }
    LOGICAL_DRIVE_CONFIG planned{};
    std::memcpy(&planned, changed.data(), sizeof planned);
    if (!Geometry::setDataOffset(device, planned, m_dataOffset)) {
        return false;
    }
    planned.wAssignedDrives = Planner::driveCount(m_dataDriveMap);
    planned.wDistribution = m_stripeSize;
    if (Planner::alignmentSupport() && m_alignmentSize != m_configuredAlignmentSize) {
        planned.bLogicalDriveAlignment = alignmentExponent(m_alignmentSize);
    }
    planned.wPhysicalDrives = m_physicalDriveCount;
    planned.bNumberOfParityGroups = 0;
    planned.wDrivesConsumedForFaultTolerance = m_drivesForFaultTolerance;
    planned.bDataDistributionMode = DISTRIBUTION_STRIPED;
    if (m_isNew) {
        planned.bDriveTypeMixFlag = 0;
    }
    for (const RaidCode& code : RAID_CODES) {
        if (!Planner::isRaid(m_raid, code.raid)) {
            continue;
        }
        planned.wFaultToleranceMode = code.faultToleranceMode;
        if (code.parityGroups) {
            planned.bDataDistributionMode = DISTRIBUTION_PARITY_GROUPS;
            planned.bNumberOfParityGroups = m_parityGroupCount;
        }
        break;
    }
    if (Planner::isParityGroupRaid(m_raid) && (!(m_raid == m_configuredRaid) || m_parityGroupCount != m_configuredParityGroupCount)) {
        planned.wOffsetToExtendedPhysicalDriveOrderList = 0;
    }
    if (!m_parityDistribution.empty()) {
        planned.bParityDistributionMode = Operations::parityDistributionCode(m_parityDistribution);
    }
    if (!m_parityShift.empty()) {
        planned.bParityShiftFactor = Operations::parityShiftCode(m_parityShift);
    }
    // Without heads or sectors there is no cylinder count: the size goes in the 64-bit field.
    const std::uint64_t track = std::uint64_t{m_heads} * m_sectorsPerTrack;
    const std::uint64_t cylinders = track == 0 ? std::uint64_t{MAX_CYLINDERS} + 1 : m_useableBlocks / track;
    if (cylinders <= MAX_CYLINDERS) {
        planned.qwBigBlocksInLogicalDrive = 0;
        Geometry::fillDriveParameterTable(planned.logicalDriveParamTable, m_heads, m_sectorsPerTrack,
                                          static_cast<std::uint16_t>(cylinders));
    } else {
        planned.qwBigBlocksInLogicalDrive = m_useableBlocks;
        planned.logicalDriveParamTable.wMaxCylinders = MAX_CYLINDERS;
        planned.logicalDriveParamTable.wLandingZone = MAX_CYLINDERS;
    }
    planned.bMoreUnitFlags = static_cast<std::uint8_t>(m_ioBypass ? planned.bMoreUnitFlags | IO_BYPASS_FLAG
                                                                  : planned.bMoreUnitFlags & ~IO_BYPASS_FLAG);
    Geometry::setConfigModVersion(controller, planned, hasGaps);
    std::memcpy(changed.data(), &planned, sizeof planned);
    payload = changed;
    return true;
}

}  // namespace Operations
