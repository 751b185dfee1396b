#include <algorithm>
#include <cstddef>
#include <optional>

#include "commands/TolkTraits.h"
#include "payload_layouts/MonitoringLayouts.h"
#include "core/DeviceFinder.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/DriveMapBits.h"
#include "operations/drive_info/PerDriveArray.h"
#include "operations/drive_info/ProgressFigures.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"
#include "schema/Array.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

constexpr unsigned OFFSET_FIELD_BYTES = 4;
constexpr std::uint8_t STATUS_BITS = 0xFF;
constexpr std::uint8_t INITIALIZED_LOW = 0x01;
constexpr std::uint8_t INITIALIZATION_FAILED = 0x02;
constexpr std::uint8_t INITIALIZED_HIGH = 0x04;
constexpr std::uint8_t PREVIOUS_PASS_ERROR = 0x10;
constexpr std::uint8_t CURRENT_PASS_ERROR = 0x20;
constexpr std::uint8_t INITIALIZATION_PENDING = 0x80;
constexpr double WHOLE = 100.0;

constexpr std::uint32_t FIXED_LOGICAL_DRIVES = 32;
constexpr std::uint32_t FIXED_PHYSICAL_DRIVES = 128;

struct PerLogicalDrive {
    FixedPlace fixed;
    ExtendedPlace extended;
};

constexpr PerLogicalDrive SURFACE_STATUS_BYTES{{offsetof(SURFACE_STATUS, pbBigSurfaceAnalysisStatus), FIXED_LOGICAL_DRIVES, 1},
                                               {offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisStatus), OFFSET_FIELD_BYTES, 2}};
constexpr PerLogicalDrive PASS_TIMES{{offsetof(SURFACE_STATUS, pdwSurfaceAnalysisPassTime), FIXED_LOGICAL_DRIVES, 4},
                                     {offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisPassTime), OFFSET_FIELD_BYTES, 4}};
constexpr PerLogicalDrive PASS_COUNTS{{offsetof(SURFACE_STATUS, pdwSurfaceAnalysisPassCount), FIXED_LOGICAL_DRIVES, 4},
                                      {offsetof(SURFACE_STATUS, dwOffsetToExtendedSurfaceAnalysisPassCount), OFFSET_FIELD_BYTES, 4}};
constexpr PerLogicalDrive BLOCKS_REASSIGNED{{offsetof(SURFACE_STATUS, pdwBlocksReassigned), FIXED_LOGICAL_DRIVES, 4},
                                            {offsetof(SURFACE_STATUS, dwOffsetToExtendedBlocksReassigned), OFFSET_FIELD_BYTES, 4}};
constexpr FixedPlace CURRENT_BLOCKS{offsetof(SURFACE_STATUS, pdwBigCurrentBlock), FIXED_PHYSICAL_DRIVES, 4};
constexpr ExtendedPlace EXTENDED_CURRENT_BLOCKS{offsetof(SURFACE_STATUS, dwOffsetToExtendedCurrentBlock), OFFSET_FIELD_BYTES, 8};

std::optional<std::uint64_t> entryOf(const ReplyFields& reply, Schema::LogicalDrive& drive, const PerLogicalDrive& place)
{
    const PerDriveArray entries = PerDriveArray::choose(reply, static_cast<TOLKDevice&>(drive).getMaxLogicalDrives(),
                                                        TOLKDevice::LOGICAL_DRIVE_THRESHOLD, place.fixed, place.extended);
    return entries.entry(drive.getDriveNumber());
}

// Parity logical drives that have not failed are scanned and initialized.
bool isScanned(const Schema::LogicalDrive& drive)
{
    const Common::string raid = drive.GetValueFor(Names::ATTR_NAME_RAID);
    for (const char* level : {Names::ATTR_VALUE_RAID_0, Names::ATTR_VALUE_RAID_1, Names::ATTR_VALUE_RAID_10, Names::ATTR_VALUE_RAID_1E,
                              Names::ATTR_VALUE_RAID_1ADM, Names::ATTR_VALUE_RAID_10ADM}) {
        if (drive.HasAttribute(Names::ATTR_NAME_RAID) && raid == level)
            return false;
    }
    return !drive.HasAttributeAndIs(Names::ATTR_NAME_STATUS, Names::ATTR_VALUE_STATUS_FAILED);
}

const char* uncorrectedErrorValue(std::uint8_t status)
{
    const bool current = (status & CURRENT_PASS_ERROR) != 0;
    const bool previous = (status & PREVIOUS_PASS_ERROR) != 0;
    if (current && previous)
        return Names::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_BOTH_PASSES;
    if (current)
        return Names::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_CURRENT_PASS;
    if (previous)
        return Names::ATTR_VALUE_SURFACE_ANALYSIS_UNCORRECTED_ERROR_PREVIOUS_PASS;
    return nullptr;
}

const char* parityInitializationValue(std::uint8_t status)
{
    const bool high = (status & INITIALIZED_HIGH) != 0;
    const bool low = (status & INITIALIZED_LOW) != 0;
    if ((status & INITIALIZATION_FAILED) != 0)
        return Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_FAILED;
    if (high && low)
        return Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED;
    if ((!high && !low) || (status & INITIALIZATION_PENDING) != 0)
        return Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS;
    return high ? Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_NOT_STARTED : Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_COMPLETED;
}

// How far the slowest data drive has got through the logical drive's part of it, in percent;
// none without an array above the drive or for a drive without blocks.
std::optional<double> extendedPercentage(Schema::LogicalDrive& drive, const ReplyFields& reply)
{
    const std::uint64_t start = countOf(drive, Names::ATTR_NAME_DATA_OFFSET);
    const std::uint64_t blocks = countOf(drive, Names::ATTR_NAME_BLOCKS_PER_DRIVE);
    if (blocks == 0)
        return std::nullopt;
    const std::uint64_t end = start + blocks;
    Core::DeviceFinder finder(drive.GetSharedPtr());
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Interface::StorageMod::Array::ATTR_VALUE_TYPE_ARRAY));
    const auto* array = dynamic_cast<Schema::Array*>(finder.FindFirst(Core::DeviceFinder::DIRECTION_UP).get());
    if (array == nullptr)
        return std::nullopt;
    const PerDriveArray current = PerDriveArray::choose(reply, static_cast<TOLKDevice&>(drive).getMaxPhysicalDrives(),
                                                        TOLKDevice::PHYSICAL_DRIVE_THRESHOLD, CURRENT_BLOCKS, EXTENDED_CURRENT_BLOCKS);
    std::uint64_t slowest = end;
    for (const std::uint32_t physical : setDrivesOf(array->getDataDriveMap())) {
        const std::optional<std::uint64_t> block = current.entry(physical);
        if (block && *block >= start && *block <= end)
            slowest = std::min(slowest, *block);
    }
    return static_cast<double>(slowest - start) / static_cast<double>(blocks) * WHOLE;
}

void publishPercentages(Schema::LogicalDrive& drive, const ReplyFields& reply)
{
    Publish::value(drive, Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE,
                   Core::AttributeValue(reply.byte(offsetof(SURFACE_STATUS, bInitializationPercentageComplete))));
    if (const std::optional<double> extended = extendedPercentage(drive, reply))
        Publish::value(drive, Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED, Core::AttributeValue(*extended));
}

void publishPassFigure(Schema::LogicalDrive& drive, const ReplyFields& reply, const char* name, const PerLogicalDrive& place)
{
    if (const std::optional<std::uint64_t> figure = entryOf(reply, drive, place))
        Publish::value(drive, name, Core::AttributeValue(static_cast<std::uint32_t>(*figure)));
}

void unpublishSurfaceAttributes(Schema::LogicalDrive& drive)
{
    Publish::unpublish(drive, {Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME,
                               Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT, Names::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED,
                               Names::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE,
                               Names::ATTR_NAME_PARITY_INITIALIZATION_PERCENTAGE_EXTENDED});
}

} // namespace

// The surface status tells only of the parity logical drives that have not failed; of the
// others nothing is left out.
void ReadLogicalDriveInfo::markSurfaceStatusUnread(Schema::LogicalDrive& drive, ReadFault fault)
{
    unpublishSurfaceAttributes(drive);
    if (isScanned(drive))
        markUnread(drive, SenseSurfaceStatusTrait::OPCODE, fault);
}

void ReadLogicalDriveInfo::readSurfaceStatus(Schema::LogicalDrive& drive, const CommandBuffer& surface)
{
    unpublishSurfaceAttributes(drive);
    if (!isScanned(drive))
        return;
    const ReplyFields reply(surface);
    const std::optional<std::uint64_t> entry = entryOf(reply, drive, SURFACE_STATUS_BYTES);
    if (!entry)
        return;
    const auto status = static_cast<std::uint8_t>(*entry & STATUS_BITS);
    if (const char* uncorrected = uncorrectedErrorValue(status))
        Publish::text(drive, Names::ATTR_NAME_SURFACE_ANALYSIS_UNCORRECTED_ERROR, uncorrected);
    const char* initialization = parityInitializationValue(status);
    Publish::text(drive, Names::ATTR_NAME_PARITY_INITIALIZATION_STATUS, initialization);
    if (initialization == Names::ATTR_VALUE_PARITY_INITIALIZATION_STATUS_IN_PROGRESS && (status & INITIALIZATION_PENDING) == 0 &&
        reply.word(offsetof(SURFACE_STATUS, wCurrentVolume)) == drive.getDriveNumber())
        publishPercentages(drive, reply);
    publishPassFigure(drive, reply, Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_TIME, PASS_TIMES);
    publishPassFigure(drive, reply, Names::ATTR_NAME_SURFACE_ANALYSIS_PASS_COUNT, PASS_COUNTS);
    publishPassFigure(drive, reply, Names::ATTR_NAME_SURFACE_ANALYSIS_BLOCKS_REASSIGNED, BLOCKS_REASSIGNED);
}

} // namespace Operations
