#include <cstdint>
#include <map>

#include "common/NumberParsing.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "interface/TransformMoveNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/transform/TransformChoices.h"
#include "operations/transform/WriteReplaceArray.h"
#include "common/SizeUnits.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace LogicalDriveNames = Interface::StorageMod::LogicalDrive;
namespace ReplaceNames = Interface::ConfigMod::Array;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
using Creation::CapabilityPtr;
using Creation::DevicePtr;

using Common::BLOCK_BYTES;

std::uint64_t number64(const Core::Device& device, const char* name)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(name));
}

std::uint16_t dataDriveCount(const Core::Device& array)
{
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(&array);
    return schemaArray == nullptr ? 0 : static_cast<std::uint16_t>(schemaArray->getDataDriveMap().count());
}

bool holdsLogicalDrives(const Core::Device& array)
{
    const auto* schemaArray = dynamic_cast<const Schema::Array*>(&array);
    return schemaArray != nullptr && schemaArray->getLogicalDriveMap().count() != 0;
}

// What the array's logical drives need of their new drives.
struct Requirement {
    std::uint16_t dataDrives = 0;
    bool raid0 = false;
    std::uint64_t arrayBlocks = 0;
    std::uint64_t blocksPerDrive = 0;
    // Alignment size in bytes to the number of logical drives of that size.
    std::map<std::uint32_t, std::uint16_t> alignments;
};

Requirement requirementOf(const DevicePtr& array)
{
    Requirement need;
    need.dataDrives = dataDriveCount(*array);
    std::uint64_t lastOffset = 0;
    std::uint64_t lastBlocks = 0;
    const bool alignmentSupport = Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport;
    for (const DevicePtr& drive : logicalDrivesBelow(array)) {
        need.raid0 = need.raid0 || drive->HasAttributeAndIs(LogicalDriveNames::ATTR_NAME_RAID, LogicalDriveNames::ATTR_VALUE_RAID_0);
        need.arrayBlocks += number64(*drive, LogicalDriveNames::ATTR_NAME_TOTAL_BLOCKS);
        const std::uint64_t offset = number64(*drive, LogicalDriveNames::ATTR_NAME_DATA_OFFSET);
        if (offset >= lastOffset) {
            lastOffset = offset;
            lastBlocks = number64(*drive, LogicalDriveNames::ATTR_NAME_BLOCKS_PER_DRIVE);
        }
        if (alignmentSupport) {
            ++need.alignments[Common::toNumber<unsigned int>(drive->GetValueFor(LogicalDriveNames::ATTR_NAME_ALIGNMENT_SIZE))];
        }
    }
    need.blocksPerDrive = lastOffset + lastBlocks;
    return need;
}

// The blocks per drive that aligning the logical drives on the candidate may cost; sizes
// below one block need none (the plain formula would wrap).
std::uint64_t alignmentAllowance(const Requirement& need, std::uint32_t candidateAlignment)
{
    std::uint64_t allowance = 0;
    for (const auto& [size, count] : need.alignments) {
        const std::uint32_t blocks = std::max(size, candidateAlignment) / BLOCK_BYTES;
        if (blocks != 0) {
            allowance += static_cast<std::uint32_t>((blocks - 1) * std::uint32_t{count});
        }
    }
    return allowance;
}

bool isReplacementArray(const DevicePtr& candidate, const DevicePtr& array, const Requirement& need, bool predictiveSpareRebuild)
{
    const std::uint16_t drives = dataDriveCount(*candidate);
    bool statusOk = candidate->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK);
    if (need.raid0 && !predictiveSpareRebuild &&
        candidate->HasAttributeAndIs(ArrayNames::ATTR_NAME_SPARE_REBUILD_MODE, ArrayNames::ATTR_VALUE_SPARE_REBUILD_MODE_ROAMING)) {
        statusOk = false;
    }
    if (candidate == array || holdsLogicalDrives(*candidate) || drives != need.dataDrives || !statusOk) {
        return false;
    }
    const std::uint64_t capacity = std::uint64_t{drives} * (number64(*candidate, ArrayNames::ATTR_NAME_TOTAL_BLOCKS_PER_PHYSICAL_DRIVE) -
                                                            Common::toNumber<unsigned int>(candidate->GetValueFor(ArrayNames::ATTR_NAME_RIS_BLOCKS_PER_PHYSICAL_DRIVE)));
    std::uint64_t required = need.arrayBlocks;
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport) {
        required += alignmentAllowance(need, Common::toNumber<unsigned int>(candidate->GetValueFor(ArrayNames::ATTR_NAME_ALIGNMENT_SIZE))) * drives;
    }
    return required <= capacity;
}

}  // namespace

Common::shared_ptr<Core::Capability> WriteReplaceArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    return replaceChoices(device);
}

Common::shared_ptr<Core::Capability> WriteReplaceArray::replaceChoices(const Common::shared_ptr<Core::Device>& device)
{
    const char* const noReplacement = Reason::ATTR_VALUE_UNAVAILABLE_REASON_VALID_REPLACEMENT_ARRAY_NOT_AVAILABLE;
    const DevicePtr owner = findOwningController(device);
    const DevicePtr controller = findFirstBelow(owner, {isArrayController()});
    // Without its controller the array has nowhere to go.
    if (!device || !controller) {
        return Transform::unavailableRoot(noReplacement);
    }
    const bool predictiveSpareRebuild = Creation::rebuildsPredictiveSpares(*controller);
    const Requirement need = requirementOf(device);
    const CapabilityPtr targets = Transform::deviceClass(Cap::ATTR_VALUE_CARDINALITY_SINGLE);
    const CapabilityPtr interfaces = Creation::textClass(ArrayNames::ATTR_NAME_INTERFACE, Cap::ATTR_VALUE_ACTION_NONE);
    const Creation::Devices arrays = arraysBelow(owner);
    for (const DevicePtr& candidate : arrays) {
        if (isReplacementArray(candidate, device, need, predictiveSpareRebuild)) {
            targets->PublishCapability(Creation::instanceOf(candidate->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false));
        }
    }
    if (Transform::newArrayGateOpen(owner, arrays.size())) {
        Transform::collectInterfaceGroups(owner, predictiveSpareRebuild, need.blocksPerDrive, need.dataDrives, interfaces);
    }
    return Transform::choicesRoot(ReplaceNames::ATTR_NAME_REPLACE_TYPE, ReplaceNames::ATTR_VALUE_REPLACE_TYPE_EXISTING_ARRAY,
                                  ReplaceNames::ATTR_VALUE_REPLACE_TYPE_NEW_ARRAY, targets, interfaces, noReplacement);
}

}  // namespace Operations
