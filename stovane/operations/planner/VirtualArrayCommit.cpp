#include <string>
#include <vector>

#include "commands/LogicalDriveCommand.h"
#include "commands/TolkTraits.h"
#include "common/DebugLog.h"
#include "interface/MAVEModNames.h"
#include "operations/planner/PlannerCommitNames.h"
#include "operations/planner/VirtualArray.h"
#include "schema/Array.h"
#include "schema/ExecuteCommand.h"

namespace Operations {

// Committing a plan: the changed logical drives' configuration records are read, changed
// to the planned geometry and written back one at a time, in a safe order.
namespace {

namespace Status = Interface::MAVEMod::OperationReturn;
namespace ArrayNames = Interface::StorageMod::Array;

// The unit status of a logical drive the set command (not the change command) writes.
constexpr std::uint8_t UNIT_STATUS_SET_BY_CONFIGURATION = 1;

Core::OperationReturn failure()
{
    return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
}

struct Extent {
    std::uint16_t driveNumber;
    std::uint64_t offset;
    std::uint64_t blocks;
};

bool overlaps(std::uint64_t offset, std::uint64_t blocks, const Extent& other)
{
    return blocks != 0 && other.blocks != 0 && offset < other.offset + other.blocks && other.offset < offset + blocks;
}

// Whether the drive can take its planned extent now: it covers no block that another drive
// holds on the controller at this moment.
bool canTake(const VirtualLogicalDrive& drive, const std::vector<Extent>& held)
{
    for (const Extent& extent : held) {
        if (extent.driveNumber != drive.m_driveNumber && overlaps(drive.m_dataOffset, drive.m_blocksPerDrive, extent)) {
            return false;
        }
    }
    return true;
}

std::string numbersOf(VirtualArray::LogicalDrives::const_iterator from, VirtualArray::LogicalDrives::const_iterator to)
{
    std::string text;
    for (auto drive = from; drive != to; ++drive) {
        text += (text.empty() ? "" : " ") + std::to_string(drive->m_driveNumber);
    }
    return text;
}

void publish(Core::OperationReturn& result, const char* name, const std::string& value)
{
    result.PublishAttribute(Core::Attribute(Common::string(name), Core::AttributeValue(Common::string(value.c_str()))));
}

template <class Trait>
bool sendRecord(std::uint16_t driveNumber, const CommandBuffer& record, Schema::Array& array, Core::OperationReturn& result)
{
    SetLogicalDriveCommand<Trait> write(static_cast<std::uint32_t>(record.size()));
    write.buffer() = record;
    write.setLogicalDriveNumber(driveNumber);
    Operations::executeCommand(write, array, result);
    return result.IsSuccess();
}

}  // namespace

bool VirtualArray::getChangedLogicalDrives(LogicalDrives& ordered) const
{
    ordered.clear();
    std::vector<Extent> held;
    LogicalDrives pending;
    for (const VirtualLogicalDrive& drive : m_logicalDrives) {
        held.push_back({drive.m_driveNumber, drive.m_configuredDataOffset, drive.m_configuredBlocksPerDrive});
        if (drive.isModified()) {
            pending.push_back(drive);
        }
    }
    while (!pending.empty()) {
        auto next = pending.begin();
        while (next != pending.end() && !canTake(*next, held)) {
            ++next;
        }
        if (next == pending.end()) {
            return false;
        }
        for (Extent& extent : held) {
            if (extent.driveNumber == next->m_driveNumber) {
                extent = {next->m_driveNumber, next->m_dataOffset, next->m_blocksPerDrive};
            }
        }
        next->m_configuredDataOffset = next->m_dataOffset;
        next->m_configuredBlocksPerDrive = next->m_blocksPerDrive;
        ordered.splice(ordered.end(), pending, next);
    }
    return true;
}

Core::OperationReturn VirtualArray::commit(bool skip)
{
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    auto* array = dynamic_cast<Schema::Array*>(m_arrayDevice.get());
    const bool valid = validate(skip);
    if (array == nullptr || !valid) {
        return failure();
    }
    const bool gaps = hasGaps();
    LogicalDrives changed;
    if (!getChangedLogicalDrives(changed)) {
        Common::DebugLog().printf("Logical drives cannot be rewritten without overlapping");
        return failure();
    }
    auto drive = changed.cbegin();
    for (; drive != changed.cend() && result.IsSuccess(); ++drive) {
        SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> configuration;
        configuration.setLogicalDriveNumber(drive->m_driveNumber);
        if (!Operations::executeWholeRead(configuration, *array, result)) {
            break;
        }
        CommandBuffer record = configuration.buffer();
        bool statusOne = false;
        if (skip) {
            SenseLogicalDriveCommand<SenseLogicalDriveStatusTrait> status(SenseLogicalDriveStatusTrait::DEFAULT_SIZE);
            status.setLogicalDriveNumber(drive->m_driveNumber);
            if (!Operations::executeWholeRead(status, *array, result)) {
                break;
            }
            statusOne = status.size() != 0 && status.data()[0] == UNIT_STATUS_SET_BY_CONFIGURATION;
        }
        if (!drive->buildConfiguration(*array, *array, record, m_spareDriveMap, gaps)) {
            result = failure();
            break;
        }
        const bool sent = skip && statusOne ? sendRecord<SetLogicalDriveConfigurationTrait>(drive->m_driveNumber, record, *array, result)
                                            : sendRecord<ChangeLogicalDriveConfigurationTrait>(drive->m_driveNumber, record, *array, result);
        if (!sent) {
            break;
        }
        for (VirtualLogicalDrive& planned : m_logicalDrives) {
            if (planned.sameDriveNumber(*drive)) {
                planned.m_configuredDataOffset = planned.m_dataOffset;
                planned.m_configuredBlocksPerDrive = planned.m_blocksPerDrive;
                break;
            }
        }
    }
    if (!result.IsSuccess() && changed.size() > 1) {
        const std::string written = numbersOf(changed.cbegin(), drive);
        const std::string unwritten = numbersOf(drive, changed.cend());
        publish(result, ArrayNames::ATTR_NAME_LOGICAL_DRIVES_WRITTEN, written);
        publish(result, ArrayNames::ATTR_NAME_LOGICAL_DRIVES_NOT_WRITTEN, unwritten);
        Common::DebugLog().printf("Logical drives rewritten before the failure: %s; not rewritten: %s", written.c_str(), unwritten.c_str());
    }
    return result;
}

}  // namespace Operations
