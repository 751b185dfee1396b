#include "operations/config_maintenance/LogicalDriveAlignmentPlan.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "commands/LogicalDriveCommand.h"
#include "commands/LogicalDriveLayouts.h"
#include "commands/TolkTraits.h"
#include "common/List.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/drive_info/LogicalDriveAlignment.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDriveGeometry.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;

template <class T>
T numberOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<T>(device.GetValueFor(name));
}

LogicalDriveAlignmentPlan::PlannedDrive plannedDrive(const Common::shared_ptr<Core::Device>& device)
{
    LogicalDriveAlignmentPlan::PlannedDrive drive;
    drive.device = device;
    drive.number = numberOf<std::uint16_t>(*device, DriveNames::ATTR_NAME_DRIVE_NUMBER);
    drive.blocksPerDrive = numberOf<std::uint64_t>(*device, DriveNames::ATTR_NAME_BLOCKS_PER_DRIVE);
    drive.configuredOffset = numberOf<std::uint64_t>(*device, DriveNames::ATTR_NAME_DATA_OFFSET);
    drive.offset = drive.configuredOffset;
    drive.configuredAlignment = numberOf<std::uint32_t>(*device, DriveNames::ATTR_NAME_ALIGNMENT_SIZE);
    drive.alignment = drive.configuredAlignment;
    return drive;
}

// The configuration's alignment field holds the power of two of the alignment in blocks; an
// alignment that is no such power leaves the field as it is.
void storeAlignment(LOGICAL_DRIVE_CONFIG& record, std::uint32_t alignment)
{
    const std::uint32_t blocks = alignmentInBlocks(alignment);
    if (std::has_single_bit(blocks) && alignment % BLOCK_BYTES == 0) {
        record.bLogicalDriveAlignment = static_cast<std::uint8_t>(std::countr_zero(blocks));
    }
}

}  // namespace

LogicalDriveAlignmentPlan::LogicalDriveAlignmentPlan(Schema::Array& array)
    : m_array(array)
    , m_arrayAlignment(numberOf<std::uint32_t>(array, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE))
    , m_totalBlocksPerDrive(numberOf<std::uint64_t>(array, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE))
{
    Common::list<Common::shared_ptr<Core::Device>> found;
    Core::DeviceFinder finder(array.GetSharedPtr());
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE));
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    for (const Common::shared_ptr<Core::Device>& device : found) {
        m_drives.push_back(plannedDrive(device));
    }
    std::stable_sort(m_drives.begin(), m_drives.end(),
                     [](const PlannedDrive& left, const PlannedDrive& right) { return left.configuredOffset < right.configuredOffset; });
}

void LogicalDriveAlignmentPlan::alignLogicalDrives()
{
    std::uint64_t end = 0;
    for (PlannedDrive& drive : m_drives) {
        drive.alignment = std::max(drive.configuredAlignment, m_arrayAlignment);
        drive.offset = roundUpToMultiple(end, alignmentInBlocks(drive.alignment));
        end = drive.offset + drive.blocksPerDrive;
    }
}

bool LogicalDriveAlignmentPlan::fits() const
{
    return std::all_of(m_drives.begin(), m_drives.end(), [this](const PlannedDrive& drive) {
        return drive.offset + drive.blocksPerDrive >= drive.offset && drive.offset + drive.blocksPerDrive <= m_totalBlocksPerDrive;
    });
}

Core::OperationReturn LogicalDriveAlignmentPlan::commit()
{
    if (!fits()) {
        return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
    }
    for (const PlannedDrive& drive : m_drives) {
        if (!drive.isModified()) {
            continue;
        }
        const Core::OperationReturn result = rewrite(drive);
        if (!result.IsSuccess()) {
            return result;
        }
    }
    return Core::OperationReturn();
}

Core::OperationReturn LogicalDriveAlignmentPlan::rewrite(const PlannedDrive& drive)
{
    Core::OperationReturn result;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration;
    configuration.setLogicalDriveNumber(drive.number);
    SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(SenseLogicalDriveStatusTrait::DEFAULT_SIZE);
    status.setLogicalDriveNumber(drive.number);
    if (!executeCommand(configuration, m_array, result) || !executeCommand(status, m_array, result) || !result.IsSuccess()) {
        return result;
    }
    LOGICAL_DRIVE_CONFIG record{};
    std::memcpy(&record, configuration.data(), std::min<std::size_t>(sizeof record, configuration.size()));
    if (!Schema::LogicalDriveGeometry::setDataOffset(*drive.device, record, drive.offset)) {
        return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
    }
    storeAlignment(record, drive.alignment);
    Schema::LogicalDriveGeometry::setConfigModVersion(m_array, record, true);
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(configuration.size());
    write.buffer() = configuration.buffer();
    std::memcpy(write.data(), &record, std::min<std::size_t>(sizeof record, write.size()));
    write.setLogicalDriveNumber(drive.number);
    executeCommand(write, m_array, result);
    return result;
}

}  // namespace Operations
