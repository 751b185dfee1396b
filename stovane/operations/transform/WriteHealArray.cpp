#include "operations/transform/WriteHealArray.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "commands/DriveMap.h"
#include "common/Multiples.h"
#include "common/NumberParsing.h"
#include "common/PrintfText.h"
#include "core/DeviceAssociation.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/GlobalCapabilityMask.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "operations/transform/ArrayTransformationStatus.h"
#include "operations/transform/ArrayUsedBlocks.h"
#include "operations/transform/FilterIsNotBackupLogicalDevice.h"
#include "schema/PhysicalDrive.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Failure = Interface::ConfigMod::Array;
namespace LogicalNames = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;

using CapabilityPtr = Common::shared_ptr<Core::Capability>;

constexpr std::uint64_t NO_LIMIT = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t DEFAULT_ALIGNMENT_BYTES = 512;

// Drive states that never replace a failed drive (predictive failure is decided apart).
constexpr std::array UNUSABLE_STATES{
    Drive::ATTR_VALUE_STATUS_NOT_SUPPORTED,     Drive::ATTR_VALUE_STATUS_FAILED,          Drive::ATTR_VALUE_STATUS_QUEUED_FOR_ERASE,
    Drive::ATTR_VALUE_STATUS_ERASE_IN_PROGRESS, Drive::ATTR_VALUE_STATUS_ERASE_COMPLETED, Drive::ATTR_VALUE_STATUS_ERASE_FAILED,
    Drive::ATTR_VALUE_STATUS_ERASE_ABORTED,
};

std::uint64_t numberOf(const Core::Device& device, const char* name)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(name));
}

// Total blocks less the blocks reserved for the controller; a drive that reports fewer
// blocks than it reserves (or no size at all) has none to give, rather than a count that
// wrapped round to nearly 2^64.
std::uint64_t usableBlocksOf(const Core::Device& drive)
{
    const std::uint64_t total = numberOf(drive, Drive::ATTR_NAME_TOTAL_BLOCKS);
    const std::uint64_t reserved = numberOf(drive, Drive::ATTR_NAME_RIS_BLOCKS);
    return total > reserved ? total - reserved : 0;
}

bool isFailed(const Core::Device& drive)
{
    return drive.HasAttributeAndIs(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_FAILED);
}

Devices associated(Core::Device& array, const char* name)
{
    Devices devices;
    if (!array.HasAssociation(name)) {
        return devices;
    }
    const Common::shared_ptr<Core::DeviceAssociation> association = array.GetAssociation(name);
    for (auto device = association->BeginDevice(); device != association->EndDevice(); ++device) {
        devices.push_back(*device);
    }
    return devices;
}

std::uint32_t deviceNumberOf(const Core::Device& drive)
{
    const auto* physical = dynamic_cast<const Schema::PhysicalDrive*>(&drive);
    return physical != nullptr ? physical->getDeviceNumber() : static_cast<std::uint32_t>(numberOf(drive, Drive::ATTR_NAME_DEVICE_NUMBER));
}

// Clears the failed drives of the association from the map; answers how many there were.
std::uint16_t removeFailed(Core::Device& array, const char* association, PhysicalDriveMap& map)
{
    std::uint16_t failed = 0;
    for (const DevicePtr& drive : associated(array, association)) {
        if (isFailed(*drive)) {
            map.clearDrive(deviceNumberOf(*drive));
            ++failed;
        }
    }
    return failed;
}

// Ascending by total blocks in exchange passes; a pair of equal sizes is exchanged whenever
// a pass compares it, which fixes the published order of equal drives.
std::vector<DevicePtr> sortedBySize(const Devices& drives)
{
    std::vector<std::pair<std::uint64_t, DevicePtr>> sized;
    for (const DevicePtr& drive : drives) {
        sized.emplace_back(numberOf(*drive, Drive::ATTR_NAME_TOTAL_BLOCKS), drive);
    }
    for (std::size_t pass = 1; pass < sized.size(); ++pass) {
        for (std::size_t first = 0; first + pass < sized.size(); ++first) {
            if (!(sized[first].first < sized[first + 1].first)) {
                std::swap(sized[first], sized[first + 1]);
            }
        }
    }
    std::vector<DevicePtr> sorted;
    for (auto& entry : sized) {
        sorted.push_back(std::move(entry.second));
    }
    return sorted;
}

// The smallest non-zero total block count of the array's spares; no limit without one.
std::uint64_t smallestSpareBlocks(Core::Device& array)
{
    std::uint64_t smallest = NO_LIMIT;
    for (const DevicePtr& spare : associated(array, ArrayNames::ASSOCIATION_SPARE_DRIVE)) {
        if (!spare->HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS)) {
            continue;
        }
        const std::uint64_t blocks = numberOf(*spare, Drive::ATTR_NAME_TOTAL_BLOCKS);
        if (blocks != 0 && blocks < smallest) {
            smallest = blocks;
        }
    }
    return smallest;
}

bool canReplace(const Core::Device& drive, bool predictiveSpareRebuild, std::uint64_t needed, std::uint64_t largest)
{
    const Common::string status = drive.GetValueFor(Drive::ATTR_NAME_STATUS);
    for (const char* unusable : UNUSABLE_STATES) {
        if (status == unusable) {
            return false;
        }
    }
    if (predictiveSpareRebuild && status == Drive::ATTR_VALUE_STATUS_PREDICTIVE_FAILURE) {
        return false;
    }
    const std::uint64_t usable = usableBlocksOf(drive);
    if (usable < needed || usable > largest) {
        return false;
    }
    return drive.HasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

CapabilityPtr unavailable(const CapabilityPtr& root, const char* reason)
{
    root->PublishAttribute(Core::Attribute(Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON,
                                           Core::AttributeValue(reason)));
    return root;
}

Core::OperationReturn failureWith(const char* reason)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_FAILURE)};
    result.PublishAttribute(Core::Attribute(Result::ATTR_NAME_OPERATION_FAILURE_REASON, Core::AttributeValue(reason)));
    return result;
}

// A drive that would not add a healthy unassigned drive to the plan: another kind of
// device, a drive already in the new set (named twice, or a data drive of the array), a
// drive of an array or a spare, a failed drive, or a number the map cannot hold.
bool addsReplacement(const Core::Device& drive, const PhysicalDriveMap& dataDrives)
{
    const std::uint32_t number = deviceNumberOf(drive);
    return dynamic_cast<const Schema::PhysicalDrive*>(&drive) != nullptr && number < dataDrives.getMaxDrives() &&
           !dataDrives.isDriveSet(number) && !isFailed(drive) &&
           drive.HasAttributeAndIs(Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED);
}

bool isMirrorLevel(const Core::Device& logicalDrive)
{
    return logicalDrive.HasAttributeAndIs(LogicalNames::ATTR_NAME_RAID, LogicalNames::ATTR_VALUE_RAID_1) ||
           logicalDrive.HasAttributeAndIs(LogicalNames::ATTR_NAME_RAID, LogicalNames::ATTR_VALUE_RAID_10);
}

// The primary half of a split mirror heals only when all its logical drives are mirrors.
bool isHealableArrayType(const DevicePtr& array)
{
    if (!array->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_SPLIT_MIRROR_SET_PRIMARY)) {
        return true;
    }
    for (const DevicePtr& logicalDrive : logicalDrivesBelow(array)) {
        if (!isMirrorLevel(*logicalDrive)) {
            return false;
        }
    }
    return true;
}

bool hasTransformationCache(const DevicePtr& controller)
{
    return controller && controller->HasAttribute(Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) &&
           controller->GetValueFor(Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) != "0";
}

}  // namespace

WriteHealArray::WriteHealArray() : WriteOperation(Interface::ConfigMod::Array::OPERATION_WRITE_HEAL_ARRAY) {}

Common::shared_ptr<Core::Capability> WriteHealArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    return replacementCapability(device);
}

Common::shared_ptr<Core::Filter> WriteHealArray::pFilterImpl() const
{
    // Whether the array can be healed now. From the third step on, the first step that
    // refuses gives the reason.
    class WriteHealArrayFilter : public Core::Filter {
    public:
        explicit WriteHealArrayFilter(const WriteHealArray* operation) : m_operation(operation) {}

        Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
        {
            Core::FilterReturn result;
            auto* array = dynamic_cast<Schema::Array*>(device.get());
            if (array == nullptr) {
                return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
            }
            FilterIsNotCaching notCaching;
            applySharedFilter(notCaching, device, result);
            // Read even when the caching test refused, whose reason it then replaces.
            if (!hasTransformationCache(findArrayController(device))) {
                result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO);
            }
            if (!result.m_available) {
                return result;
            }
            if (device->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK)) {
                return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_OK);
            }
            if (array->getLogicalDriveMap().count() == 0) {
                return result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
            }
            if (!isArrayNotTransforming(*array)) {
                return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING);
            }
            FilterIsNotBackupLogicalDevice notBackup;
            if (!applySharedFilter(notBackup, device, result)) {
                return result;
            }
            if (!isHealableArrayType(device)) {
                return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
            }
            FilterControllerStatus controllerStatus;
            if (!applySharedFilter(controllerStatus, device, result)) {
                return result;
            }
            FilterCacheStatus cacheStatus;
            if (!applySharedFilter(cacheStatus, device, result)) {
                return result;
            }
            const CapabilityPtr capability = m_operation->replacementCapability(device);
            const char* reasonName = Interface::MAVEMod::UnavailableOperationReason::ATTR_NAME_UNAVAILABLE_REASON;
            if (capability->HasAttribute(reasonName)) {
                const Common::string reason = capability->GetValueFor(reasonName);
                result.SetUnavailable(reason.c_str());
            }
            return result;
        }

    private:
        const WriteHealArray* m_operation;
    };
    return Common::shared_ptr<Core::Filter>(new WriteHealArrayFilter(this));
}

Common::shared_ptr<Core::Capability> WriteHealArray::replacementCapability(const Common::shared_ptr<Core::Device>& device) const
{
    const CapabilityPtr root(new Core::Capability);
    if (!device) {
        return unavailable(root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_FAILED_DRIVES);
    }
    int failed = 0;
    for (const DevicePtr& drive : associated(*device, ArrayNames::ASSOCIATION_DATA_DRIVE)) {
        failed += isFailed(*drive) ? 1 : 0;
    }
    if (failed == 0) {
        return unavailable(root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_FAILED_DRIVES);
    }
    const DevicePtr controller = findOwningController(device);
    const Common::string interfaceValue = device->GetValueFor(ArrayNames::ATTR_NAME_INTERFACE);
    const std::vector<DevicePtr> candidates = sortedBySize(findBelow(
        controller, {{DeviceNames::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE}, {Drive::ATTR_NAME_INTERFACE, interfaceValue.c_str()}}));
    const std::uint64_t needed = arrayUsedBlocksPerDrive(device);
    const std::uint64_t largest = smallestSpareBlocks(*device);
    const CapabilityPtr drives(new CapabilityClass(Core::AttributeValue(DeviceNames::ATTR_NAME_UNIQUE_ID),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_TYPE_DEVICE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_CARDINALITY_MULTIPLE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_ACTION_ABSOLUTE),
                                                   Core::AttributeValue(Cap::ATTR_VALUE_INSTANCE_RANGE_CLOSED)));
    const Common::string count = Common::printfText("%d", failed);
    drives->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MAXIMUM, Core::AttributeValue(count)));
    drives->PublishAttribute(Core::Attribute(Cap::ATTR_NAME_CARDINALITY_MULTIPLE_MINIMUM, Core::AttributeValue(count)));
    const bool predictiveSpareRebuild =
        controller && controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                           Controller::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    int defaultsLeft = failed;
    int accepted = 0;
    for (const DevicePtr& drive : candidates) {
        if (!canReplace(*drive, predictiveSpareRebuild, needed, largest)) {
            continue;
        }
        const bool chosen = defaultsLeft > 0;
        --defaultsLeft;
        drives->PublishCapability(CapabilityPtr(new CapabilityInstance(Core::AttributeValue(drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID)), chosen, chosen)));
        ++accepted;
    }
    if (accepted < failed) {
        return unavailable(root, Reason::ATTR_VALUE_UNAVAILABLE_REASON_DRIVES_FOR_TRANSFORMATION_NOT_AVAILABLE);
    }
    root->PublishCapability(drives);
    return root;
}

Core::OperationReturn WriteHealArray::visit(Schema::Array& array)
{
    if (const auto unread = unreadConfiguration(array.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    PhysicalDriveMap dataDrives(array.getDataDriveMap());
    PhysicalDriveMap spareDrives(array.getSpareDriveMap());
    const DevicePtr device = array.GetSharedPtr();
    const DevicePtr controller = findOwningController(device);
    const std::uint64_t needed = arrayUsedBlocksPerDrive(device);
    std::uint32_t alignment = DEFAULT_ALIGNMENT_BYTES;
    const std::uint16_t failedData = removeFailed(array, ArrayNames::ASSOCIATION_DATA_DRIVE, dataDrives);
    const std::uint16_t failedSpares = removeFailed(array, ArrayNames::ASSOCIATION_SPARE_DRIVE, spareDrives);
    std::uint16_t replacements = 0;
    std::uint64_t smallestUsable = NO_LIMIT;
    for (auto argument = BeginArgument(); argument != EndArgument() && result.IsSuccess(); ++argument) {
        if (argument->first != ACTION_SET || argument->second.first != DeviceNames::ATTR_NAME_UNIQUE_ID) {
            continue;
        }
        const Common::string uniqueId = argument->second.second.toString();
        const DevicePtr drive = findFirstBelow(controller, {{DeviceNames::ATTR_NAME_UNIQUE_ID, uniqueId.c_str()}});
        if (!drive || !addsReplacement(*drive, dataDrives)) {
            publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DeviceNames::ATTR_NAME_UNIQUE_ID, result);
            continue;
        }
        std::uint64_t usable = 0;
        if (drive->HasAttribute(Drive::ATTR_NAME_TOTAL_BLOCKS) && drive->HasAttribute(Drive::ATTR_NAME_RIS_BLOCKS)) {
            usable = usableBlocksOf(*drive);
            smallestUsable = std::min(smallestUsable, usable);
        }
        if (usable != 0 && needed > usable) {
            result = failureWith(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_DRIVE_SIZE_TOO_SMALL);
        }
        if (Interface::StorageMod::GlobalCapabilityMaskClass::m_EnableLDAlignmentSupport) {
            const auto blockSize = Common::toNumber<unsigned int>(drive->GetValueFor(Drive::ATTR_NAME_NATIVE_BLOCK_SIZE));
            alignment = Common::leastCommonMultiple(blockSize, alignment);
        }
        dataDrives.setDrive(deviceNumberOf(*drive));
        ++replacements;
    }
    if (result.IsSuccess() && replacements != failedData) {
        result = failureWith(Failure::ATTR_VALUE_OPERATION_FAILURE_REASON_INVALID_NUMBER_OF_DISKS);
    }
    if (!result.IsSuccess()) {
        return result;
    }
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(device);
    plan->replaceDrives(dataDrives, spareDrives, alignment, smallestUsable);
    result = plan->commit(true);
    factory.releaseVirtualArray(plan);
    if (result.IsSuccess() && failedSpares != 0) {
        result.PublishAttribute(Core::Attribute(Result::ATTR_NAME_OPERATION_EXTENDED_INFO,
                                                Core::AttributeValue(Result::ATTR_VALUE_OPERATION_EXTENDED_INFO_SPARE_REMOVED)));
    }
    return result;
}

}  // namespace Operations
