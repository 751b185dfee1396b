#include "schema/LogicalDriveGeometry.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "commands/ControllerCommand.h"
#include "payload_layouts/ControllerLayouts.h"
#include "commands/DriveMapTemplates.h"
#include "commands/TolkTraits.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/LogicalDriveCodes.h"
#include "schema/OwningController.h"

namespace Schema {

namespace {

namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;

constexpr std::uint64_t HEADS = 255;
constexpr std::uint16_t PRECOMP_NONE = 0xFFFF;
constexpr std::uint8_t DRIVE_CONTROL_MANY_HEADS = 8;
constexpr std::uint8_t MANY_HEADS = 9;
constexpr std::uint8_t GUI_OPTIONS = 8;
constexpr std::uint16_t DEFAULT_MAXIMUM_STRIPE_SIZE = 512;

// The data-drive and spare-drive bitmaps of a configuration record: 16 bytes in place, or
// the extended bitmaps located through their offset fields on controllers with more than 128
// physical drives.
using DataDriveMap = PhysicalDriveDriveMapTemplate2<LOGICAL_DRIVE_CONFIG, 98, 16, 250, 2>;
using SpareDriveMap = PhysicalDriveDriveMapTemplate2<LOGICAL_DRIVE_CONFIG, 114, 16, 252, 2>;

// The controller families that leave the stripe size to the caller when they do not report
// one.
constexpr std::array DEFAULT_STRIPE_FAMILIES{
    ControllerNames::ATTR_VALUE_CONTROLLER_NAME_QUORVEL,     ControllerNames::ATTR_VALUE_CONTROLLER_NAME_ZEMT,
    ControllerNames::ATTR_VALUE_CONTROLLER_NAME_PASKELT,     ControllerNames::ATTR_VALUE_CONTROLLER_NAME_BROMMELSTIN,
    ControllerNames::ATTR_VALUE_CONTROLLER_NAME_VESH_TOLVAN, ControllerNames::ATTR_VALUE_CONTROLLER_NAME_ORVI_TANDEL,
    ControllerNames::ATTR_VALUE_CONTROLLER_NAME_SOVRIN,      ControllerNames::ATTR_VALUE_CONTROLLER_NAME_HALSTRIDON,
    ControllerNames::ATTR_VALUE_CONTROLLER_NAME_RASKE,       ControllerNames::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_CL,
    ControllerNames::ATTR_VALUE_CONTROLLER_NAME_MALVORTH,    ControllerNames::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL,
};

struct DataDriveRule {
    const char* level;
    bool (*suits)(std::uint32_t drives, std::uint32_t groups);
    // Null where the count is written only when it suits.
    std::uint32_t (*dataDrives)(std::uint32_t drives, std::uint32_t groups);
    std::uint32_t (*suitedDataDrives)(std::uint32_t drives, std::uint32_t groups);
};

constexpr std::array DATA_DRIVE_RULES{
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_0, [](std::uint32_t n, std::uint32_t) { return n >= 1; },
                  [](std::uint32_t n, std::uint32_t) { return n; }, nullptr},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_1, [](std::uint32_t n, std::uint32_t) { return n == 2; },
                  [](std::uint32_t n, std::uint32_t) { return n / 2; }, nullptr},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_1ADM, [](std::uint32_t n, std::uint32_t) { return n == 3; },
                  [](std::uint32_t n, std::uint32_t) { return n / 3; }, nullptr},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_10, [](std::uint32_t n, std::uint32_t) { return n >= 4 && n % 2 == 0; },
                  [](std::uint32_t n, std::uint32_t) { return n / 2; }, nullptr},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_10ADM,
                  [](std::uint32_t n, std::uint32_t) { return n >= 6 && n % 3 == 0; },
                  [](std::uint32_t n, std::uint32_t) { return n / 3; }, nullptr},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_4, [](std::uint32_t n, std::uint32_t) { return n >= 3; },
                  [](std::uint32_t n, std::uint32_t) { return n - 1; }, nullptr},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_5, [](std::uint32_t n, std::uint32_t) { return n >= 3; },
                  [](std::uint32_t n, std::uint32_t) { return n - 1; }, nullptr},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_6, [](std::uint32_t n, std::uint32_t) { return n >= 4; },
                  [](std::uint32_t n, std::uint32_t) { return n - 2; }, nullptr},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_50,
                  [](std::uint32_t n, std::uint32_t p) { return n >= 6 && p >= 2 && n % p == 0 && n / p >= 3; },
                  nullptr, [](std::uint32_t n, std::uint32_t p) { return n - p; }},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_60,
                  [](std::uint32_t n, std::uint32_t p) { return n >= 8 && p >= 2 && n % p == 0 && n / p >= 4; },
                  nullptr, [](std::uint32_t n, std::uint32_t p) { return n - 2 * p; }},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_51, [](std::uint32_t n, std::uint32_t) { return n >= 6 && n % 2 == 0; },
                  [](std::uint32_t n, std::uint32_t) { return n / 2 - 1; }, nullptr},
    DataDriveRule{DriveNames::ATTR_VALUE_RAID_61, [](std::uint32_t n, std::uint32_t) { return n >= 8 && n % 2 == 0; },
                  [](std::uint32_t n, std::uint32_t) { return n / 2 - 2; }, nullptr},
};

std::uint64_t bootBoundary(std::uint8_t sectorsPerTrack)
{
    if (sectorsPerTrack == 32) {
        return LogicalDriveGeometry::MAX_BOOT_BOUNDARY_32;
    }
    if (sectorsPerTrack == 63) {
        return LogicalDriveGeometry::MAX_BOOT_BOUNDARY_63;
    }
    return 0;
}

// The owning array controller has the 64-bit data offset and blocks-per-drive fields.
bool hasExtendedFields(const Core::Device& device)
{
    const Common::shared_ptr<Core::Device> controller = findArrayController(device.GetSharedPtr());
    return controller &&
           controller->HasPrivateAttributeAndIs(
               ControllerNames::ATTR_NAME_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED,
               ControllerNames::ATTR_VALUE_GREATER_THAN_2TIB_PHYSICAL_DRIVES_SUPPORTED_TRUE);
}

const std::uint8_t* recordBytes(const LOGICAL_DRIVE_CONFIG& record)
{
    return reinterpret_cast<const std::uint8_t*>(&record);
}

std::uint32_t countDrives(const DriveMap& map)
{
    std::uint32_t count = 0;
    for (std::uint32_t drive = 0; drive < map.getMaxDrives(); ++drive) {
        count += map.isDriveSet(drive) ? 1 : 0;
    }
    return count;
}

// The record's block count: from the emulated geometry, or the 64-bit field where the
// geometry is at its cylinder limit.
std::uint64_t totalBlocks(const LOGICAL_DRIVE_CONFIG& record)
{
    const DRIVE_PARAM_TABLE& table = record.logicalDriveParamTable;
    if (table.wMaxCylinders != LogicalDriveGeometry::MAX_CYLINDERS) {
        return std::uint64_t{table.bSectorsPerTrack} * table.bMaxHeads * table.wMaxCylinders;
    }
    return record.qwBigBlocksInLogicalDrive;
}

// Blocks per data drive of the record's layout; 0 when the record names no strip size or
// no RAID level with data drives.
std::uint64_t blocksPerDrive(TOLKDevice& controller, const LOGICAL_DRIVE_CONFIG& record)
{
    const std::uint16_t drives = static_cast<std::uint16_t>(countDrives(DataDriveMap(controller, recordBytes(record),
                                                                                     sizeof record)));
    const Common::string level = LogicalDriveCodes::decodeFaultTolerance(
        static_cast<std::uint8_t>(record.wFaultToleranceMode & 0xFF), record.bDataDistributionMode,
        record.wDrivesConsumedForFaultTolerance);
    const std::uint8_t groups = record.bNumberOfParityGroups;
    std::uint16_t dataDrives = 0;
    LogicalDriveGeometry::calculateDataDriveCount(level, drives, groups, dataDrives);
    const std::uint64_t strip = record.wDistribution;
    if (strip == 0 || dataDrives == 0) {
        return 0;
    }
    const std::uint64_t total = totalBlocks(record);
    if ((total / strip) % dataDrives != 0) {
        return (total / (strip * dataDrives) + 1) * strip;
    }
    return (total / (strip * dataDrives)) * strip + total % strip;
}

std::uint8_t configModVersion(TOLKDevice& controller, const LOGICAL_DRIVE_CONFIG& record, bool keepAlignment)
{
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport && keepAlignment &&
        record.bLogicalDriveAlignment != 0) {
        return 15;
    }
    if ((record.bMoreUnitFlags & 0x08) != 0) {
        return 14;
    }
    if ((record.bLogicalDriveProperty & 0x04) != 0 || (record.bMoreUnitFlags & 0x01) != 0) {
        return 13;
    }
    if ((record.bLogicalDriveProperty & 0x02) != 0 || (record.bFastParityInitialization & 0x01) != 0) {
        return 11;
    }
    if (LogicalDriveGeometry::requiresExtendedAddressing(controller, record)) {
        return 10;
    }
    const std::uint64_t bigBlocks = record.qwBigBlocksInLogicalDrive;
    if (bigBlocks > LogicalDriveGeometry::MAX_LOGICAL_DRIVE_BOUNDARY) {
        return 9;
    }
    if (record.logicalDriveParamTable.bSectorsPerTrack == 32 &&
        record.logicalDriveParamTable.wMaxCylinders == LogicalDriveGeometry::MAX_CYLINDERS && bigBlocks != 0) {
        return 8;
    }
    if (countDrives(SpareDriveMap(controller, recordBytes(record), sizeof record)) > 1) {
        return 7;
    }
    return bigBlocks != 0 ? 5 : 4;
}

}  // namespace

void LogicalDriveGeometry::calculateUseableBlocks(const bool& noLimits, const bool& bootBoundaryMode,
                                                  const bool& cacheCap, const std::uint64_t& totalBlocks,
                                                  const std::uint8_t& sectorsPerTrack, const std::uint16_t& stripSize,
                                                  const std::uint16_t& driveCount,
                                                  const std::uint16_t& dataDriveCount, std::uint64_t& useableBlocks,
                                                  const bool& clampToBootBoundary)
{
    if (driveCount == 0 || stripSize == 0) {
        useableBlocks = 0;
        return;
    }
    const std::uint64_t perDrive = totalBlocks / driveCount;
    const std::uint64_t remainder = perDrive % stripSize;
    std::uint64_t useable = (perDrive - remainder) * dataDriveCount + remainder;
    const std::uint64_t boundary = bootBoundary(sectorsPerTrack);
    if (boundary != 0 && useable < boundary) {
        useable -= useable % (HEADS * sectorsPerTrack);
    }
    if (!noLimits) {
        useable = std::min(useable, MAX_LOGICAL_DRIVE_BOUNDARY);
        if (bootBoundaryMode) {
            if (boundary != 0 && useable > boundary && clampToBootBoundary) {
                useable = boundary;
            }
        } else {
            useable = std::min(useable, std::uint64_t{sectorsPerTrack} * HEADS * MAX_CYLINDERS);
        }
    }
    if (cacheCap) {
        useable = std::min(useable, MAX_CACHE_LOGICAL_DRIVE_BLOCKS);
    }
    useableBlocks = useable;
}

void LogicalDriveGeometry::fillDriveParameterTable(DRIVE_PARAM_TABLE& table, const std::uint8_t& heads,
                                                   const std::uint8_t& sectorsPerTrack, const std::uint16_t& cylinders)
{
    table.bMaxHeads = heads;
    table.bSectorsPerTrack = sectorsPerTrack;
    table.wMaxCylinders = cylinders;
    table.wLandingZone = cylinders;
    table.wPreCompCylinder = PRECOMP_NONE;
    table.bDriveControl = heads >= MANY_HEADS ? DRIVE_CONTROL_MANY_HEADS : 0;
    std::array<std::uint8_t, sizeof(DRIVE_PARAM_TABLE)> bytes{};
    std::memcpy(bytes.data(), &table, bytes.size());
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
        sum = static_cast<std::uint8_t>(sum + bytes[i]);
    }
    table.bChecksum = static_cast<std::uint8_t>(0u - sum);
}

bool LogicalDriveGeometry::calculateDataDriveCount(const Common::string& raidLevel, const std::uint16_t& driveCount,
                                                   const std::uint8_t& parityGroups, std::uint16_t& dataDriveCount)
{
    const auto rule = std::find_if(DATA_DRIVE_RULES.begin(), DATA_DRIVE_RULES.end(),
                                   [&raidLevel](const DataDriveRule& candidate) { return raidLevel == candidate.level; });
    if (rule == DATA_DRIVE_RULES.end()) {
        return false;
    }
    const bool suits = rule->suits(driveCount, parityGroups);
    if (rule->dataDrives != nullptr) {
        dataDriveCount = static_cast<std::uint16_t>(rule->dataDrives(driveCount, parityGroups));
    } else if (suits) {
        dataDriveCount = static_cast<std::uint16_t>(rule->suitedDataDrives(driveCount, parityGroups));
    }
    return suits;
}

std::uint16_t LogicalDriveGeometry::getMaximumStripeSize(const Common::shared_ptr<Core::Device>& device,
                                                         const std::uint16_t& defaultStripeSize)
{
    const Common::shared_ptr<Core::Device> controller = findArrayController(device);
    if (!controller) {
        return defaultStripeSize;
    }
    SenseControllerCommand<IdentifyControllerTrait> identify;
    identify.execute(dynamic_cast<TOLKDevice*>(controller.get()));
    IDENTIFY_CONTROLLER reply{};
    std::memcpy(&reply, identify.data(), std::min<std::size_t>(sizeof reply, identify.size()));
    const std::uint16_t reported = std::max(reply.wMaximumRAID45StripeSize, reply.wMaximumRAID6StripeSize);
    if (reported != 0) {
        return reported;
    }
    const Common::string name = controller->GetValueFor(ControllerNames::ATTR_NAME_CONTROLLER_NAME);
    const bool callerChooses = std::any_of(DEFAULT_STRIPE_FAMILIES.begin(), DEFAULT_STRIPE_FAMILIES.end(),
                                           [&name](const char* family) { return name == family; });
    return callerChooses ? defaultStripeSize : DEFAULT_MAXIMUM_STRIPE_SIZE;
}

bool LogicalDriveGeometry::requiresExtendedAddressing(TOLKDevice& controller, const LOGICAL_DRIVE_CONFIG& record)
{
    const std::uint64_t extendedOffset = record.qwExtendedOffsetToData;
    return (extendedOffset >> 32) != 0 || blocksPerDrive(controller, record) > MAX_LOGICAL_DRIVE_BOUNDARY;
}

void LogicalDriveGeometry::setConfigModVersion(TOLKDevice& controller, LOGICAL_DRIVE_CONFIG& record,
                                               bool keepAlignment)
{
    record.bGUIMajorVer = 0;
    record.bGUIMinorVer = 0;
    record.bGUIOptions = GUI_OPTIONS;
    record.bConfigModMajorVer = configModVersion(controller, record, keepAlignment);
}

void LogicalDriveGeometry::getDataOffsetAndBlocksPerDrive(const Core::Device& device,
                                                          const LOGICAL_DRIVE_CONFIG& record,
                                                          std::uint64_t& dataOffset, std::uint64_t& blocksPerDrive)
{
    dataOffset = record.dwDataOffset;
    blocksPerDrive = record.dwBlocksPerDrive;
    if (!hasExtendedFields(device)) {
        return;
    }
    if (dataOffset == IN_EXTENDED_FIELD) {
        dataOffset = record.qwExtendedOffsetToData;
    }
    if (blocksPerDrive == IN_EXTENDED_FIELD) {
        blocksPerDrive = record.qwExtendedBlocksPerDrive;
    }
}

bool LogicalDriveGeometry::setDataOffset(const Core::Device& device, LOGICAL_DRIVE_CONFIG& record,
                                         const std::uint64_t& offset)
{
    if (offset < IN_EXTENDED_FIELD) {
        record.dwDataOffset = static_cast<std::uint32_t>(offset);
        return true;
    }
    if (hasExtendedFields(device)) {
        record.dwDataOffset = IN_EXTENDED_FIELD;
        record.qwExtendedOffsetToData = offset;
        return true;
    }
    if (offset == IN_EXTENDED_FIELD) {
        record.dwDataOffset = IN_EXTENDED_FIELD;
        return true;
    }
    return false;
}

}  // namespace Schema
