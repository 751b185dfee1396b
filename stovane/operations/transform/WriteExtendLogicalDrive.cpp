#include "operations/transform/WriteExtendLogicalDrive.h"

#include <cstdint>

#include "common/List.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/DeviceAssociation.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/FilterCreateLogicalDrive.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "schema/Array.h"
#include "schema/ArrayController.h"
#include "schema/BusRescanSetting.h"
#include "schema/LogicalDriveGeometry.h"
#include "transport/SCSIDevice.h"
#include "common/SizeUnits.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using Creation::CapabilityPtr;
using Creation::DevicePtr;

// Requests that fall in the same unit of this many blocks as the largest size mean it.
constexpr unsigned SNAP_UNIT_SHIFT = 11;
using Common::BLOCK_BYTES;

template <class Number>
Number numberOf(const Core::AttributeSource& device, const char* name)
{
    return Common::toNumber<Number>(device.GetValueFor(name));
}

bool isErasing(const Core::Device& drive)
{
    return drive.HasAttributeAndIs(PhysicalNames::ATTR_NAME_STATUS, PhysicalNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS);
}

bool associationIsErasing(Core::Device& array, const char* association)
{
    if (!array.HasAssociation(association)) {
        return false;
    }
    const Common::shared_ptr<Core::DeviceAssociation> drives = array.GetAssociation(association);
    for (auto drive = drives->BeginDevice(); drive != drives->EndDevice(); ++drive) {
        if (isErasing(**drive)) {
            return true;
        }
    }
    return false;
}

bool hasFailedLogicalDrive(const DevicePtr& array)
{
    return !findBelow(array, {isLogicalDrive(),
                                                 {DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED}})
                .empty();
}

// The array's and the logical drive's own tests; the first that fails names the reason.
const char* arrayRefusal(const DevicePtr& logicalDrive, const DevicePtr& array)
{
    if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport &&
        array->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES,
                                 ArrayNames::ATTR_VALUE_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES_TRUE)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_UNALIGNED_LOGICAL_DRIVES;
    }
    if (associationIsErasing(*array, ArrayNames::ASSOCIATION_DATA_DRIVE) ||
        associationIsErasing(*array, ArrayNames::ASSOCIATION_SPARE_DRIVE) ||
        logicalDrive->HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_ERASING;
    }
    const Common::string status =
        array->HasAttribute(ArrayNames::ATTR_NAME_STATUS) ? array->GetValueFor(ArrayNames::ATTR_NAME_STATUS) : Common::string(ArrayNames::ATTR_VALUE_STATUS_OK);
    if (status == ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE;
    }
    if (status != ArrayNames::ATTR_VALUE_STATUS_OK) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK;
    }
    if (hasFailedLogicalDrive(array)) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE;
    }
    return nullptr;
}

class WriteExtendLogicalDriveFilter : public Core::Filter {
public:
    explicit WriteExtendLogicalDriveFilter(const WriteExtendLogicalDrive* operation) : m_operation(operation) {}

    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsDataLogicalDevice dataDevice(false);
        FilterIsNotCaching notCaching;
        FilterControllerStatus controllerStatus;
        FilterTransformationCapable transformation;
        FilterCacheStatus cacheStatus;
        if (!applySharedFilter(dataDevice, device, result) || !applySharedFilter(notCaching, device, result) ||
            !applySharedFilter(controllerStatus, device, result) || !applySharedFilter(transformation, device, result) ||
            !applySharedFilter(cacheStatus, device, result)) {
            return result;
        }
        const DevicePtr array = arrayOf(device);
        if (!array) {
            return result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        }
        if (const char* reason = arrayRefusal(device, array)) {
            return result.SetUnavailable(reason);
        }
        FilterCreateLogicalDrive room(false, false);
        const CapabilityPtr sizes = const_cast<WriteExtendLogicalDrive*>(m_operation)->GetCapability(device);
        if (!room.Apply(array).m_available || !Creation::firstChild(sizes)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_TRANSFORMATION_NOT_AVAILABLE);
        }
        return result;
    }

private:
    const WriteExtendLogicalDrive* m_operation;
};

// The blocks, over all drives, the logical drive may spread over: its own and the array's
// free blocks, less what alignment may need on each drive when alignment is on. The
// logical drive's own blocks are never taken for alignment.
std::uint64_t spaceFor(const Core::Device& logicalDrive, const Core::Device& array, std::uint16_t driveCount)
{
    const auto total = numberOf<std::uint64_t>(logicalDrive, DriveNames::ATTR_NAME_TOTAL_BLOCKS);
    const auto freeBlocks = numberOf<std::uint64_t>(array, ArrayNames::ATTR_NAME_FREE_BLOCKS);
    if (!Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport ||
        !array.HasAttribute(ArrayNames::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE)) {
        return total + freeBlocks;
    }
    const auto alignment = numberOf<std::uint32_t>(array, ArrayNames::ATTR_NAME_MAX_LOGICAL_DRIVE_ALIGNMENT_SIZE);
    const std::uint32_t alignmentBlocks = alignment / BLOCK_BYTES;
    const std::uint32_t reserve = alignmentBlocks == 0 ? 0 : (alignmentBlocks - 1) * std::uint32_t{driveCount};
    return freeBlocks > reserve ? total + (freeBlocks - reserve) : total;
}

// The largest useable size the logical drive can reach on its array.
std::uint64_t largestSize(const DevicePtr& logicalDrive, const DevicePtr& array)
{
    const auto* arrayDevice = dynamic_cast<const Schema::Array*>(array.get());
    if (arrayDevice == nullptr) {
        return 0;
    }
    const auto driveCount = static_cast<std::uint16_t>(arrayDevice->getDataDriveMap().count());
    const Common::string raid = logicalDrive->GetValueFor(DriveNames::ATTR_NAME_RAID);
    const auto parityGroups = numberOf<std::uint8_t>(*logicalDrive, DriveNames::ATTR_NAME_PARITY_GROUP_COUNT);
    std::uint16_t dataDrives = 0;
    if (!Schema::LogicalDrive::calculateDataDriveCount(raid, driveCount, parityGroups, dataDrives)) {
        dataDrives = 0;
    }
    const auto sectors = numberOf<std::uint8_t>(*logicalDrive, DriveNames::ATTR_NAME_SECTORS);
    const std::uint16_t stripe = Schema::LogicalDriveGeometry::getMaximumStripeSize(
        logicalDrive, numberOf<std::uint16_t>(*logicalDrive, DriveNames::ATTR_NAME_STRIPE_SIZE));
    const auto* controller = dynamic_cast<const Schema::ArrayController*>(findArrayController(findOwningController(logicalDrive)).get());
    const bool sizeUnlimited = controller != nullptr && controller->isLogicalDriveSizeUnlimited();
    std::uint64_t largest = 0;
    Schema::LogicalDrive::calculateUseableBlocks(sizeUnlimited, true, false, spaceFor(*logicalDrive, *array, driveCount), sectors, stripe,
                                                 driveCount, dataDrives, largest, false);
    return largest;
}

CapabilityPtr sizeClass(const Common::string& current, std::uint64_t largest)
{
    const CapabilityPtr sizes(new CapabilityClass(Core::AttributeValue(DriveNames::ATTR_NAME_USEABLE_BLOCKS),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_BLOCK),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_SINGLE),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                                  Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_OPEN)));
    const Common::string largestText = Common::printfText("%llu", static_cast<unsigned long long>(largest));
    sizes->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_MAXIMUM_VALUE, Core::AttributeValue(largestText)));
    sizes->PublishAttribute(
        Core::Attribute(Cap::ATTR_NAME_MINIMUM_VALUE, Core::AttributeValue(Common::printfText("%llu", static_cast<unsigned long long>(Common::toNumber<std::uint64_t>(current))))));
    sizes->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(current), false, true)));
    sizes->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(largestText), true, false)));
    return sizes;
}

void rescanOwner(const DevicePtr& owner)
{
    if (!BusRescanSetting::isRescanAfterConfigurationEnabled()) {
        return;
    }
    if (auto* scsi = dynamic_cast<SCSIDevice*>(owner.get())) {
        scsi->rescan();
    }
}

}  // namespace

WriteExtendLogicalDrive::WriteExtendLogicalDrive()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_EXTEND_LOGICAL_DRIVE)
{
}

std::uint64_t WriteExtendLogicalDrive::snapToLargest(std::uint64_t requested, std::uint64_t largest)
{
    return (requested >> SNAP_UNIT_SHIFT) == (largest >> SNAP_UNIT_SHIFT) ? largest : requested;
}

Common::shared_ptr<Core::Capability> WriteExtendLogicalDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const DevicePtr array = arrayOf(device);
    if (!array || !array->HasAttribute(ArrayNames::ATTR_NAME_FREE_BLOCKS) || !device->HasAttribute(DriveNames::ATTR_NAME_USEABLE_BLOCKS)) {
        return root;
    }
    const Common::string current = device->GetValueFor(DriveNames::ATTR_NAME_USEABLE_BLOCKS);
    const std::uint64_t largest = largestSize(device, array);
    if (largest > Common::toNumber<std::uint64_t>(current)) {
        root->PublishCapability(sizeClass(current, largest));
    }
    return root;
}

Core::OperationReturn WriteExtendLogicalDrive::visit(Schema::LogicalDrive& logicalDrive)
{
    if (const auto unread = unreadConfiguration(logicalDrive.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result;
    const DevicePtr self = logicalDrive.GetSharedPtr();
    const DevicePtr array = arrayOf(self);
    if (!HasArgument(DriveNames::ATTR_NAME_USEABLE_BLOCKS)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, DriveNames::ATTR_NAME_USEABLE_BLOCKS, result);
        return result;
    }
    const CapabilityPtr sizes = Creation::findClass(GetCapability(self), DriveNames::ATTR_NAME_USEABLE_BLOCKS);
    if (!array || !sizes) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNames::ATTR_NAME_USEABLE_BLOCKS, result);
        return result;
    }
    const auto largest = numberOf<std::uint64_t>(*sizes, Cap::ATTR_NAME_MAXIMUM_VALUE);
    const auto smallest = numberOf<std::uint64_t>(*sizes, Cap::ATTR_NAME_MINIMUM_VALUE);
    const std::uint64_t requested =
        snapToLargest(Common::toNumber<std::uint64_t>(GetArgumentValueFor(DriveNames::ATTR_NAME_USEABLE_BLOCKS)), largest);
    // A size the array cannot hold, or one that would cut the logical drive, is never planned.
    if (requested < smallest || requested > largest) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNames::ATTR_NAME_USEABLE_BLOCKS, result);
        return result;
    }
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(array);
    plan->extendLogicalDrive(logicalDrive.getDriveNumber(), requested);
    result = plan->commit(false);
    factory.releaseVirtualArray(plan);
    rescanOwner(findOwningController(array));
    return result;
}

Common::shared_ptr<Core::Filter> WriteExtendLogicalDrive::pFilterImpl() const
{
    return Common::shared_ptr<Core::Filter>(new WriteExtendLogicalDriveFilter(this));
}

}  // namespace Operations
