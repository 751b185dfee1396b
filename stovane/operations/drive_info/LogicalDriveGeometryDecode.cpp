#include "payload_layouts/LogicalDriveLayouts.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "operations/controller_info/AttributePublishing.h"
#include "operations/drive_info/LogicalDriveAlignment.h"
#include "operations/drive_info/ReadLogicalDriveInfo.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::LogicalDrive;

constexpr std::uint32_t COUNT_IN_BIG_FIELD = 0xFFFFFFFF;
constexpr std::uint8_t BIG_DRIVE = 0x01;

} // namespace

void ReadLogicalDriveInfo::readGeometry(Schema::LogicalDrive& drive, const CommandBuffer& configuration)
{
    const auto record = recordOf<LOGICAL_DRIVE_CONFIG>(configuration);
    const DRIVE_PARAM_TABLE table = record.logicalDriveParamTable;
    Publish::decimal(drive, Names::ATTR_NAME_HEADS, table.bMaxHeads);
    Publish::decimal(drive, Names::ATTR_NAME_SECTORS, table.bSectorsPerTrack);
    Publish::decimal(drive, Names::ATTR_NAME_CYLINDERS, table.wMaxCylinders);
    std::uint64_t dataOffset = 0;
    std::uint64_t blocksPerDrive = 0;
    Schema::LogicalDrive::getDataOffsetAndBlocksPerDrive(drive, record, dataOffset, blocksPerDrive);
    Publish::decimal(drive, Names::ATTR_NAME_TOTAL_BLOCKS, std::uint64_t{record.wAssignedDrives} * blocksPerDrive);
    Publish::decimal(drive, Names::ATTR_NAME_BLOCKS_PER_DRIVE, blocksPerDrive);
    const std::uint64_t bigBlocks = record.qwBigBlocksInLogicalDrive;
    Publish::decimal(drive, Names::ATTR_NAME_USEABLE_BLOCKS, record.dwBlocksOnVolume == COUNT_IN_BIG_FIELD ? bigBlocks : record.dwBlocksOnVolume);
    Publish::decimal(drive, Names::ATTR_NAME_BLOCK_SIZE, record.wBlockSize == 0 ? BLOCK_BYTES : record.wBlockSize);
    if (bigBlocks != 0 || (record.bLogicalDriveProperty & BIG_DRIVE) != 0)
        Publish::text(drive, Names::ATTR_NAME_IS_BIG_LOGICAL_DRIVE, Names::ATTR_VALUE_IS_BIG_LOGICAL_DRIVE_TRUE);
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport)
        Publish::decimal(drive, Names::ATTR_NAME_ALIGNMENT_SIZE, logicalDriveAlignmentBytes(record.bLogicalDriveAlignment, dataOffset));
}

} // namespace Operations
