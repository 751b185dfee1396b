#include <algorithm>
#include <cstdint>

#include "common/NumberParsing.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "interface/TransformMoveNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/transform/TransformChoices.h"
#include "operations/transform/WriteMoveLogicalDrive.h"
#include "schema/Array.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace MoveNames = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using Creation::CapabilityPtr;
using Creation::DevicePtr;
using Creation::instanceOf;

constexpr unsigned BLOCK_SHIFT = 9;

std::uint64_t number64(const Core::Device& device, const char* name)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(name));
}

std::uint32_t number32(const Core::Device& device, const char* name)
{
    return Common::toNumber<unsigned int>(device.GetValueFor(name));
}

std::uint16_t dataDriveCount(const Core::Device& array)
{
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(&array);
    return schemaArray == nullptr ? 0 : static_cast<std::uint16_t>(schemaArray->getDataDriveMap().count());
}

// What the rules need to know about the logical drive being moved.
struct MovedDrive {
    DevicePtr array;
    std::uint16_t dataDrives = 0;
    std::uint64_t totalBlocks = 0;
    std::uint64_t blocksPerDrive = 0;
    std::uint32_t alignmentSize = 0;
    bool raid0 = false;
    bool predictiveSpareRebuild = false;
};

// The candidate's free blocks less what aligning the logical drive on it may cost; an array
// that does not say how many blocks alignment takes reserves nothing.
std::uint64_t freeBlocksAfterAlignment(const Core::Device& candidate, const MovedDrive& moved, std::uint16_t candidateDrives)
{
    const std::uint64_t free = number64(candidate, ArrayNames::ATTR_NAME_FREE_BLOCKS);
    if (!candidate.HasAttribute(ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT)) {
        return free;
    }
    const std::uint32_t larger = std::max(moved.alignmentSize, number32(candidate, ArrayNames::ATTR_NAME_ALIGNMENT_SIZE));
    // Alignments below one block need no allowance (the plain formula would wrap).
    const std::uint32_t allowance = (larger >> BLOCK_SHIFT) == 0 ? 0 : (larger >> BLOCK_SHIFT) - 1;
    const std::uint64_t reserve = number64(candidate, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_FOR_ALIGNMENT) +
                                  static_cast<std::uint32_t>(allowance * std::uint32_t{candidateDrives});
    return reserve < free ? free - reserve : 0;
}

bool isTargetArray(const DevicePtr& candidate, const MovedDrive& moved)
{
    if (candidate == moved.array) {
        return false;
    }
    const std::uint16_t drives = dataDriveCount(*candidate);
    if (drives != moved.dataDrives) {
        return false;
    }
    if (!candidate->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK) ||
        !candidate->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA)) {
        return false;
    }
    if (moved.raid0 && !moved.predictiveSpareRebuild &&
        candidate->HasAttributeAndIs(ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE, ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING)) {
        return false;
    }
    const bool failedDrive = !findBelow(candidate, {isLogicalDrive(),
                                                                       {LogicalDriveNames::ATTR_NAME_STATUS,
                                                                        LogicalDriveNames::ATTR_VALUE_STATUS_FAILED}})
                                  .empty();
    return !failedDrive && freeBlocksAfterAlignment(*candidate, moved, drives) >= moved.totalBlocks;
}

CapabilityPtr noTarget()
{
    return Transform::unavailableRoot(Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE);
}

}  // namespace

Common::shared_ptr<Core::Capability> WriteMoveLogicalDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    return moveChoices(device);
}

Common::shared_ptr<Core::Capability> WriteMoveLogicalDrive::moveChoices(const Common::shared_ptr<Core::Device>& device)
{
    MovedDrive moved;
    moved.array = findFirstAbove(device, {isArray()});
    const DevicePtr owner = findOwningController(moved.array);
    const DevicePtr controller = findFirstBelow(owner, {isArrayController()});
    // Without its array or controller the logical drive has nowhere to go.
    if (!device || !moved.array || !controller) {
        return noTarget();
    }
    moved.dataDrives = dataDriveCount(*moved.array);
    moved.totalBlocks = number64(*device, LogicalDriveNames::ATTR_NAME_TOTAL_BLOCKS);
    moved.blocksPerDrive = number64(*device, LogicalDriveNames::ATTR_NAME_BLOCKS_PER_DRIVE);
    moved.alignmentSize = number32(*device, LogicalDriveNames::ATTR_NAME_ALIGNMENT_SIZE);
    moved.raid0 = device->HasAttributeAndIs(LogicalDriveNames::ATTR_NAME_RAID, LogicalDriveNames::ATTR_VALUE_RAID_0);
    moved.predictiveSpareRebuild = Creation::rebuildsPredictiveSpares(*controller);

    const CapabilityPtr targets = Transform::deviceClass(Cap::ATTR_VALUE_CARDINALITY_SINGLE);
    const CapabilityPtr interfaces = Creation::textClass(ArrayNames::ATTR_NAME_INTERFACE, Cap::ATTR_VALUE_ACTION_NONE);
    const Creation::Devices candidates = arraysBelow(owner);
    for (const DevicePtr& candidate : candidates) {
        if (isTargetArray(candidate, moved)) {
            targets->PublishCapability(instanceOf(candidate->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false));
        }
    }
    // An array without data drives cannot be copied onto new ones.
    if (moved.dataDrives != 0 && Transform::newArrayGateOpen(owner, candidates.size())) {
        Transform::collectInterfaceGroups(owner, moved.predictiveSpareRebuild, moved.blocksPerDrive, moved.dataDrives, interfaces);
    }
    return Transform::choicesRoot(MoveNames::ATTR_NAME_MOVE_TYPE, MoveNames::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY,
                                  MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY, targets, interfaces,
                                  Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE);
}

}  // namespace Operations
