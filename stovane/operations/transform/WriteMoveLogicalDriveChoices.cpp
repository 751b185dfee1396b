#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "interface/TransformMoveNames.h"
#include "operations/config_maintenance/DeviceSearches.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteCreateArray.h"
#include "operations/framework/OperationFramework.h"
#include "operations/transform/WriteMoveLogicalDrive.h"
#include "schema/Array.h"
#include "transport/TOLKDevice.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace MoveNames = Interface::ConfigMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using Creation::CapabilityPtr;
using Creation::DevicePtr;
using Creation::instanceOf;

// The interface groups a new array may be made of, in the order they are offered; the first
// one offered is the default.
constexpr std::array NEW_ARRAY_INTERFACES{
    Drive::ATTR_VALUE_INTERFACE_SAS_SSD,
    Drive::ATTR_VALUE_INTERFACE_SAS,
    Drive::ATTR_VALUE_INTERFACE_SATA_SSD,
    Drive::ATTR_VALUE_INTERFACE_SATA,
};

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
    const bool failedDrive = !ConfigMaintenance::findBelow(candidate, {ConfigMaintenance::isLogicalDrive(),
                                                                       {LogicalDriveNames::ATTR_NAME_STATUS,
                                                                        LogicalDriveNames::ATTR_VALUE_STATUS_FAILED}})
                                  .empty();
    return !failedDrive && freeBlocksAfterAlignment(*candidate, moved, drives) >= moved.totalBlocks;
}

// New arrays may be offered while the controller can take one more; at its array limit
// only while neither count is above the limit.
bool newArrayGateOpen(const DevicePtr& owner, std::size_t arrayCount)
{
    FilterCreateArray createArray;
    const Core::FilterReturn answer = createArray.Apply(owner);
    if (answer.m_available) {
        return true;
    }
    if (answer.GetValueFor(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON) !=
        Reason::ATTR_VALUE_UNAVAILABLE_REASON_MAX_ARRAY_COUNT_REACHED) {
        return false;
    }
    auto* access = dynamic_cast<TOLKDevice*>(owner.get());
    if (access == nullptr) {
        return false;
    }
    const std::size_t logicalDrives = ConfigMaintenance::logicalDrivesBelow(owner).size();
    return logicalDrives <= access->getMaxLogicalDrives() && arrayCount <= access->getMaxLogicalDrives();
}

bool isNewArrayDrive(const Core::Device& drive, const MovedDrive& moved)
{
    if (!Creation::isOfferedForNewArray(drive, moved.predictiveSpareRebuild)) {
        return false;
    }
    const std::uint64_t usable = number64(drive, Drive::ATTR_NAME_TOTAL_BLOCKS) - number64(drive, Drive::ATTR_NAME_RIS_BLOCKS);
    return usable >= moved.blocksPerDrive;
}

CapabilityPtr deviceClass(const char* cardinality)
{
    return CapabilityPtr(new CapabilityClass(Core::AttributeValue(DeviceNames::ATTR_NAME_UNIQUE_ID),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE), Core::AttributeValue(cardinality),
                                             Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                             Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
}

// The interface groups with at least as many qualifying drives as the array has data drives,
// each asking for exactly that many.
void collectInterfaceGroups(const DevicePtr& owner, const MovedDrive& moved, const CapabilityPtr& interfaces)
{
    std::vector<CapabilityPtr> groups;
    std::vector<unsigned> counts(NEW_ARRAY_INTERFACES.size(), 0);
    for (std::size_t index = 0; index < NEW_ARRAY_INTERFACES.size(); ++index) {
        groups.push_back(deviceClass(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE));
    }
    for (const DevicePtr& drive : Creation::unassignedDrivesBelow(owner)) {
        if (!isNewArrayDrive(*drive, moved)) {
            continue;
        }
        const Common::string interfaceValue = drive->GetValueFor(Drive::ATTR_NAME_INTERFACE);
        const auto group = std::find_if(NEW_ARRAY_INTERFACES.begin(), NEW_ARRAY_INTERFACES.end(),
                                        [&interfaceValue](const char* value) { return interfaceValue == value; });
        if (group == NEW_ARRAY_INTERFACES.end()) {
            continue;
        }
        const auto index = static_cast<std::size_t>(group - NEW_ARRAY_INTERFACES.begin());
        groups[index]->PublishCapability(instanceOf(drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false));
        ++counts[index];
    }
    // An array without data drives cannot be copied onto new ones.
    if (moved.dataDrives == 0) {
        return;
    }
    const Common::string required = Common::printfText("%u", unsigned{moved.dataDrives});
    for (std::size_t index = 0; index < NEW_ARRAY_INTERFACES.size(); ++index) {
        if (counts[index] < moved.dataDrives) {
            continue;
        }
        groups[index]->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, Core::AttributeValue(required)));
        groups[index]->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue(required)));
        const CapabilityPtr instance = instanceOf(NEW_ARRAY_INTERFACES[index], false);
        instance->PublishCapability(groups[index]);
        interfaces->PublishCapability(instance);
    }
}

bool hasChildren(const CapabilityPtr& node)
{
    return node->BeginCapability() != node->EndCapability();
}

CapabilityPtr unavailableRoot()
{
    const CapabilityPtr root(new Core::Capability);
    root->PublishAttribute(Core::Attribute(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                           Core::AttributeValue(Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_TARGET_ARRAY_NOT_AVAILABLE)));
    return root;
}

}  // namespace

Common::shared_ptr<Core::Capability> WriteMoveLogicalDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    return moveChoices(device);
}

Common::shared_ptr<Core::Capability> WriteMoveLogicalDrive::moveChoices(const Common::shared_ptr<Core::Device>& device)
{
    MovedDrive moved;
    moved.array = ConfigMaintenance::findFirstAbove(device, {ConfigMaintenance::isArray()});
    const DevicePtr owner = findOwningController(moved.array);
    const DevicePtr controller = ConfigMaintenance::findFirstBelow(owner, {ConfigMaintenance::isArrayController()});
    // Without its array or controller the logical drive has nowhere to go.
    if (!device || !moved.array || !controller) {
        return unavailableRoot();
    }
    moved.dataDrives = dataDriveCount(*moved.array);
    moved.totalBlocks = number64(*device, LogicalDriveNames::ATTR_NAME_TOTAL_BLOCKS);
    moved.blocksPerDrive = number64(*device, LogicalDriveNames::ATTR_NAME_BLOCKS_PER_DRIVE);
    moved.alignmentSize = number32(*device, LogicalDriveNames::ATTR_NAME_ALIGNMENT_SIZE);
    moved.raid0 = device->HasAttributeAndIs(LogicalDriveNames::ATTR_NAME_RAID, LogicalDriveNames::ATTR_VALUE_RAID_0);
    moved.predictiveSpareRebuild = Creation::rebuildsPredictiveSpares(*controller);

    const CapabilityPtr moveTypes = Creation::textClass(MoveNames::ATTR_NAME_MOVE_TYPE, Cap::ATTR_VALUE_ACTION_ABSOLUTE);
    const CapabilityPtr targets = deviceClass(Cap::ATTR_VALUE_CARDINALITY_SINGLE);
    const CapabilityPtr interfaces = Creation::textClass(ArrayNames::ATTR_NAME_INTERFACE, Cap::ATTR_VALUE_ACTION_NONE);
    const Creation::Devices candidates = ConfigMaintenance::arraysBelow(owner);
    for (const DevicePtr& candidate : candidates) {
        if (isTargetArray(candidate, moved)) {
            targets->PublishCapability(instanceOf(candidate->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false));
        }
    }
    if (newArrayGateOpen(owner, candidates.size())) {
        collectInterfaceGroups(owner, moved, interfaces);
    }
    const bool existingArrays = hasChildren(targets);
    if (existingArrays) {
        const CapabilityPtr existing = instanceOf(MoveNames::ATTR_VALUE_MOVE_TYPE_EXISTING_ARRAY, true);
        existing->PublishCapability(targets);
        moveTypes->PublishCapability(existing);
    }
    if (hasChildren(interfaces)) {
        (*interfaces->BeginCapability())
            ->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_DEFAULT_VALUE, Core::AttributeValue(Cap::ATTR_VALUE_DEFAULT_VALUE_TRUE)));
        const CapabilityPtr newArray = instanceOf(MoveNames::ATTR_VALUE_MOVE_TYPE_NEW_ARRAY, !existingArrays);
        newArray->PublishCapability(interfaces);
        moveTypes->PublishCapability(newArray);
    }
    if (!hasChildren(moveTypes)) {
        return unavailableRoot();
    }
    const CapabilityPtr root(new Core::Capability);
    root->PublishCapability(moveTypes);
    return root;
}

}  // namespace Operations
