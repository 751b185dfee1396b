#include "operations/transform/WriteShrinkArray.h"

#include "common/Multiples.h"
#include "common/NumberParsing.h"
#include "core/DeviceAssociation.h"
#include "interface/ArrayShrinkJoinNames.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/planner/PlannerRules.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/ShrinkRules.h"
#include "schema/PhysicalDrive.h"
#include "common/SizeUnits.h"

namespace Operations {

namespace {

using Shrink::DevicePtr;
using Shrink::Devices;

namespace ArrayNames = Interface::StorageMod::Array;
namespace ShrinkNames = Interface::ConfigMod::Array;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Physical = Interface::StorageMod::PhysicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;

using Common::BLOCK_BYTES;

Core::OperationReturn failure(const char* reason)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    result.PublishAttribute(Core::Attribute(Common::string(Result::ATTR_NAME_OPERATION_FAILURE_REASON), Core::AttributeValue(reason)));
    return result;
}

// Marks the drive a drive argument names in the removal map. A name that is no physical
// drive below the controller, or a drive that is not a data drive of the array, is refused:
// only the array's own data drives can leave it. A drive number the map cannot hold is
// passed over.
void markDrive(const Common::string& uniqueId, const DevicePtr& controller, const Schema::Array& array, PhysicalDriveMap& removal,
               Core::OperationReturn& result)
{
    const DevicePtr found = findFirstBelow(controller, {{DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId.c_str()}});
    const auto* drive = dynamic_cast<const Schema::PhysicalDrive*>(found.get());
    const std::uint32_t number = drive != nullptr ? drive->getDeviceNumber() : 0;
    const PhysicalDriveMap& dataDrives = array.getDataDriveMap();
    if (drive == nullptr || number >= dataDrives.getMaxDrives() || !dataDrives.isDriveSet(number)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
        return;
    }
    if (number < removal.getMaxDrives())
        removal.setDrive(number);
}

// The block size every drive that stays can take: 512, or with logical-drive alignment the
// least common multiple of their native block sizes.
std::uint32_t blockSizeMultiple(Core::Device& array, const PhysicalDriveMap& removal)
{
    std::uint32_t multiple = BLOCK_BYTES;
    const Common::shared_ptr<Core::DeviceAssociation> drives = array.GetAssociation(ArrayNames::ASSOCIATION_DATA_DRIVE);
    if (!Planner::alignmentSupport() || !drives)
        return multiple;
    for (auto drive = drives->BeginDevice(); drive != drives->EndDevice(); ++drive) {
        const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(drive->get());
        if (physical != nullptr && physical->getDeviceNumber() < removal.getMaxDrives() && removal.isDriveSet(physical->getDeviceNumber()))
            continue;
        multiple = Common::leastCommonMultiple(
            Common::toNumber<unsigned int>((*drive)->GetValueFor(Physical::ATTR_NAME_NATIVE_BLOCK_SIZE)), multiple);
    }
    return multiple;
}

// The count and space checks of the selection; the result stays a success when both pass.
void checkSelection(const Core::Device& array, const Devices& logicalDrives, std::uint16_t dataDriveCount, std::uint16_t removedCount,
                    bool removeParityGroups, Core::OperationReturn& result)
{
    const Shrink::DriveCountRule rule = Shrink::arrayDriveCountRule(logicalDrives, dataDriveCount, removeParityGroups);
    if (!Shrink::allowsRemoval(rule, dataDriveCount, removedCount)) {
        result = failure(ShrinkNames::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS);
        return;
    }
    const auto remaining = static_cast<std::uint64_t>(dataDriveCount - removedCount);
    if (Shrink::requiredBlocks(logicalDrives) > remaining * Shrink::usableBlocksPerDrive(array))
        result = failure(ShrinkNames::ATTR_VALUE_OPERATION_FAILURE_REASON_NOT_ENOUGH_SPACE_ON_PHYSICAL_DRIVE);
}

Core::OperationReturn planAndCommit(Schema::Array& array, const PhysicalDriveMap& removal, bool removeParityGroups,
                                    std::uint32_t blockSize)
{
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(array.GetSharedPtr());
    plan->shrink(removal, removeParityGroups, blockSize);
    const Core::OperationReturn committed = plan->commit(false);
    factory.releaseVirtualArray(plan);
    return committed;
}

}  // namespace

WriteShrinkArray::WriteShrinkArray() : WriteOperation(ShrinkNames::OPERATION_WRITE_SHRINK_ARRAY) {}

Core::OperationReturn WriteShrinkArray::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result;
    if (!HasArgument(ShrinkNames::ATTR_NAME_SHRINK_TYPE))
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, ShrinkNames::ATTR_NAME_SHRINK_TYPE, result);
    const DevicePtr self = array.GetSharedPtr();
    const DevicePtr controller = findOwningController(self);
    PhysicalDriveMap removal = Planner::driveMapFor(&array);
    for (auto argument = BeginArgument(); argument != EndArgument(); ++argument) {
        if (argument->first == ACTION_SET && argument->second.first == DeviceNames::ATTR_NAME_UNIQUE_ID)
            markDrive(argument->second.second.toString(), controller, array, removal, result);
    }
    const std::uint32_t blockSize = result.IsSuccess() ? blockSizeMultiple(array, removal) : BLOCK_BYTES;
    const bool removeParityGroups =
        HasArgumentAndIs(ShrinkNames::ATTR_NAME_SHRINK_TYPE, ShrinkNames::ATTR_VALUE_SHRINK_TYPE_REMOVE_PARITY_GROUPS);
    const std::uint16_t dataDriveCount = Planner::driveCount(array.getDataDriveMap());
    const std::uint16_t removedCount = Planner::driveCount(removal);
    const Devices logicalDrives = Shrink::logicalDrivesOf(self);
    if (result.IsSuccess())
        checkSelection(array, logicalDrives, dataDriveCount, removedCount, removeParityGroups, result);
    // Spares that would be too small for the drives that stay leave with the shrink; a
    // refused or failed shrink keeps them.
    if (!result.IsSuccess())
        return result;
    const PhysicalDriveMap spares = array.getSpareDriveMap();
    if (Planner::driveCount(spares) != 0 && !Shrink::sparesFit(array, controller, removal)) {
        PhysicalDriveMap none = spares;
        Planner::clearDrives(none);
        array.setSpareDriveMap(none);
    }
    result = planAndCommit(array, removal, removeParityGroups, blockSize);
    if (!result.IsSuccess())
        array.setSpareDriveMap(spares);
    return result;
}

}  // namespace Operations
