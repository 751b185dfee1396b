#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>

#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "operations/drive_info/DriveMapBits.h"
#include "operations/drive_info/LogicalDriveAlignment.h"
#include "operations/drive_info/ProgressFigures.h"
#include "operations/drive_info/ReadArrayInfo.h"
#include "operations/framework/ReplyFields.h"
#include "operations/framework/ConfigurationRecordRead.h"
#include "schema/LogicalDrive.h"

// Where the logical drives of an array lie on its data drives, and what that leaves: gaps,
// alignment, the next data offset, the free blocks and the blocks re-aligning would cost.
namespace Operations {

namespace {

namespace Names = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Controller = Interface::StorageMod::ArrayController;

constexpr std::uint8_t PATH_FAILURE = 0x02;

struct LaidOutDrive {
    std::uint64_t blocks = 0;
    std::uint32_t alignment = 0;
};

// What the logical drives of one array show, read one after another.
struct Layout {
    std::map<std::uint64_t, LaidOutDrive> drives;
    bool transforming = false;
    bool faultTolerant = false;
    bool pathFailure = false;
    bool unaligned = false;
    std::uint32_t maxAlignment = 0;
    std::uint64_t maxOffset = 0;
    std::uint64_t lastBlocks = 0;
    std::uint16_t lastDrive = 0;
};

// What the array's own attributes say, and the switches of this read.
struct ArrayFacts {
    bool alignmentSupport = false;
    bool multiPath = false;
    std::uint32_t arrayAlignment = 0;
    std::uint64_t total = 0;
    std::uint32_t ris = 0;
    std::uint64_t dataDrives = 0;
};

ArrayFacts factsOf(Schema::Array& array)
{
    ArrayFacts facts;
    facts.alignmentSupport = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport;
    facts.arrayAlignment = Common::toNumber<std::uint32_t>(array.GetValueFor(Names::ATTR_NAME_ALIGNMENT_SIZE));
    const Common::shared_ptr<Core::Device> controller = findArrayControllerOf(array.GetSharedPtr());
    facts.multiPath = controller && Publish::hasPrivateFlag(*controller, Controller::FLAG_MULTI_PATH_SUPPORTED);
    facts.total = countOf(array, Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE);
    facts.ris = Common::toNumber<std::uint32_t>(array.GetValueFor(Names::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE));
    facts.dataDrives = setDrivesOf(array.getDataDriveMap()).size();
    return facts;
}

void readStatus(const CommandBuffer& reply, const ArrayFacts& facts, Layout& layout, bool& erasing, bool& initializing)
{
    const Common::string decoded = Schema::LogicalDrive::decodeStatus(recordOf<LOGICAL_DRIVE_STATUS>(reply));
    for (const char* transforming : {DriveNames::ATTR_VALUE_STATUS_INTERIM_RECOVERY, DriveNames::ATTR_VALUE_STATUS_READY_FOR_RECOVERY,
                                     DriveNames::ATTR_VALUE_STATUS_RECOVERING, DriveNames::ATTR_VALUE_STATUS_EXPANDING,
                                     DriveNames::ATTR_VALUE_STATUS_QUEUED_FOR_EXPANSION}) {
        if (decoded == transforming)
            layout.transforming = true;
    }
    if (decoded == DriveNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS)
        erasing = true;
    if (decoded == DriveNames::ATTR_VALUE_STATUS_RPI_IN_PROGRESS || decoded == DriveNames::ATTR_VALUE_STATUS_RPI_QUEUED)
        initializing = true;
    if (facts.multiPath && ReplyFields(reply).bit(offsetof(LOGICAL_DRIVE_STATUS, bRedundantCablingFlags), PATH_FAILURE))
        layout.pathFailure = true;
}

void readConfiguration(Schema::Array& array, std::uint16_t number, const CommandBuffer& reply, const ArrayFacts& facts,
                       Layout& layout)
{
    const auto configuration = recordOf<LOGICAL_DRIVE_CONFIG>(reply);
    if (configuration.wFaultToleranceMode != 0)
        layout.faultTolerant = true;
    std::uint64_t offset = 0;
    std::uint64_t blocks = 0;
    Schema::LogicalDrive::getDataOffsetAndBlocksPerDrive(array, configuration, offset, blocks);
    LaidOutDrive drive;
    drive.blocks = blocks;
    if (facts.alignmentSupport) {
        drive.alignment = logicalDriveAlignmentBytes(configuration.bLogicalDriveAlignment, offset);
        layout.unaligned = layout.unaligned || drive.alignment < facts.arrayAlignment;
        layout.maxAlignment = std::max(layout.maxAlignment, drive.alignment);
    }
    layout.drives[offset] = drive;
    if (offset >= layout.maxOffset) {
        layout.maxOffset = offset;
        layout.lastBlocks = blocks;
        layout.lastDrive = number;
    }
}

// Reads every logical drive of the array while the result holds.
Layout readLogicalDrives(Schema::Array& array, const ArrayFacts& facts, bool& erasing, bool& initializing,
                         Core::OperationReturn& result)
{
    Layout layout;
    for (std::uint32_t number : setDrivesOf(array.getLogicalDriveMap())) {
        if (!result.IsSuccess())
            break;
        SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(SenseLogicalDriveStatusTrait::DEFAULT_SIZE);
        status.setLogicalDriveNumber(number);
        if (!readConfigurationRecord(status, array, array, result))
            continue;
        readStatus(status.buffer(), facts, layout, erasing, initializing);
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration;
        configuration.setLogicalDriveNumber(number);
        if (!readConfigurationRecord(configuration, array, array, result))
            continue;
        readConfiguration(array, static_cast<std::uint16_t>(number), configuration.buffer(), facts, layout);
    }
    return layout;
}

// Walks the logical drives from offset 0; true when a hole between them is more than the
// alignment of the drive after it allows. Sets spaceBetween for a tolerated hole.
bool findGap(const Layout& layout, bool alignmentSupport, bool& spaceBetween)
{
    std::uint64_t expected = 0;
    for (const auto& [offset, drive] : layout.drives) {
        if (offset != expected) {
            if (!alignmentSupport)
                return true;
            spaceBetween = true;
            if (offset - expected > static_cast<std::uint64_t>(alignmentInBlocks(drive.alignment) - 1U))
                return true;
        }
        expected = offset + drive.blocks;
    }
    return false;
}

// Where the last logical drive would end with the drives laid one after another from the
// lowest offset, each on a multiple of its alignment.
std::uint64_t packedEnd(const Layout& layout, std::uint32_t arrayAlignment)
{
    std::uint64_t end = layout.drives.begin()->first;
    for (const auto& [offset, drive] : layout.drives)
        end = roundUpToMultiple(end, alignmentInBlocks(std::max(drive.alignment, arrayAlignment))) + drive.blocks;
    return end;
}

std::uint64_t clampedDifference(std::uint64_t from, std::uint64_t less)
{
    return from > less ? from - less : 0;
}

void publishFreeSpace(Schema::Array& array, const ArrayFacts& facts, bool geometryFailed, std::uint64_t nextOffset,
                      std::uint64_t alignmentBlocks)
{
    if (facts.dataDrives == 0) {
        Publish::unpublish(array, {Names::ATTR_NAME_FREE_BLOCKS, Names::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT});
        return;
    }
    const std::uint64_t free = geometryFailed ? 0 : clampedDifference(clampedDifference(facts.total, facts.ris), nextOffset);
    Publish::decimal(array, Names::ATTR_NAME_FREE_BLOCKS, free * facts.dataDrives);
    if (facts.alignmentSupport)
        Publish::decimal(array, Names::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT, geometryFailed ? 0 : alignmentBlocks * facts.dataDrives);
}

// An array without logical drives is free from its first block.
void publishEmptyArray(Schema::Array& array, const ArrayFacts& facts, bool geometryFailed)
{
    if (facts.dataDrives != 0 && !array.HasAttribute(Names::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE))
        return;
    if (facts.dataDrives != 0)
        Publish::decimal(array, Names::ATTR_NAME_NEXT_DATA_OFFSET, 0);
    publishFreeSpace(array, facts, geometryFailed, 0, 0);
}

void publishLayout(Schema::Array& array, const Layout& layout, const ArrayFacts& facts, bool geometryFailed)
{
    bool spaceBetween = false;
    const bool gap = findGap(layout, facts.alignmentSupport, spaceBetween);
    if (gap)
        Publish::flag(array, Names::FLAG_ARRAY_HAS_GAPS, true);
    if (layout.faultTolerant)
        Publish::flag(array, Names::FLAG_HAS_FAULT_TOLERANT_DRIVE, true);
    if (layout.transforming)
        Publish::flag(array, Names::FLAG_IS_ARRAY_TRANSFORMING, true);
    Publish::decimal(array, Names::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, layout.lastDrive);
    const std::uint64_t end = layout.maxOffset + layout.lastBlocks;
    std::uint64_t nextOffset = end;
    if (facts.alignmentSupport) {
        nextOffset = roundUpToMultiple(end, alignmentInBlocks(facts.arrayAlignment));
        if (layout.unaligned)
            Publish::flag(array, Names::FLAG_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, true);
        if (layout.maxAlignment != 0)
            Publish::decimal(array, Names::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE, layout.maxAlignment);
        if (spaceBetween)
            Publish::privateFlag(array, Names::FLAG_ARRAY_HAS_SPACE_BETWEEN_ADJACENT_DRIVES, true);
        if (end != nextOffset)
            Publish::privateFlag(array, Names::FLAG_NEXT_DATA_OFFSET_ALIGNED_TO_END_OF_ARRAY, false);
    }
    Publish::decimal(array, Names::ATTR_NAME_NEXT_DATA_OFFSET, nextOffset);
    const std::uint64_t alignmentBlocks = gap || !facts.alignmentSupport ? 0 : clampedDifference(packedEnd(layout, facts.arrayAlignment), end);
    publishFreeSpace(array, facts, geometryFailed, nextOffset, alignmentBlocks);
}

} // namespace

void ReadArrayInfo::publishLogicalDriveLayout(Schema::Array& array, bool geometryFailed, bool& erasing, bool& initializing,
                                              Core::OperationReturn& result)
{
    Publish::unpublish(array, {Names::ATTR_NAME_HAS_FAULT_TOLERANT_DRIVE, Names::ATTR_NAME_IS_ARRAY_TRANSFORMING,
                               Names::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE, Names::ATTR_NAME_ARRAY_HAS_GAPS});
    const ArrayFacts facts = factsOf(array);
    if (facts.alignmentSupport)
        Publish::unpublish(array, {Names::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES, Names::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE});
    if (setDrivesOf(array.getLogicalDriveMap()).empty()) {
        publishEmptyArray(array, facts, geometryFailed);
        return;
    }
    const Layout layout = readLogicalDrives(array, facts, erasing, initializing, result);
    if (facts.multiPath)
        Publish::flag(array, Names::FLAG_MULTI_DOMAIN_STATUS, layout.pathFailure);
    if (!result.IsSuccess() || layout.drives.empty())
        return;
    publishLayout(array, layout, facts, geometryFailed);
}

} // namespace Operations
