#include "schema/LogicalDriveDeletion.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <map>
#include <vector>

#include "commands/LogicalDriveCommand.h"
#include "payload_layouts/LogicalDriveLayouts.h"
#include "commands/TolkNamedCommands.h"
#include "commands/TolkTraits.h"
#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/BusRescanSetting.h"
#include "schema/ExecuteCommand.h"
#include "schema/LogicalDriveBlockAccess.h"
#include "schema/LogicalDriveCodes.h"
#include "schema/OwningController.h"
#include "schema/SWVRLogicalDrive.h"
#include "transport/SCSIDevice.h"

namespace Schema::LogicalDriveDeletion {

namespace {

namespace DeviceNames = Interface::MAVEMod::Device;
namespace ResultNames = Interface::MAVEMod::OperationReturn;
namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;

using DevicePtr = Common::shared_ptr<Core::Device>;
using Devices = std::vector<DevicePtr>;

constexpr std::uint32_t DESTROY_FORCED = 2;
constexpr std::uint32_t DESTROY_SAFE = 3;

struct Criterion {
    const char* name;
    const char* value;
};

void addCriteria(Core::DeviceFinder& finder, std::initializer_list<Criterion> criteria)
{
    for (const Criterion& criterion : criteria) {
        finder.AddCriterion(Core::Attribute(Common::string(criterion.name), Core::AttributeValue(criterion.value)));
    }
}

// The devices at or below the start that carry every criterion, in walk order.
Devices findDown(const DevicePtr& start, std::initializer_list<Criterion> criteria)
{
    Core::DeviceFinder finder(start);
    addCriteria(finder, criteria);
    Common::list<DevicePtr> found;
    finder.Find(found, Core::DeviceFinder::DIRECTION_DOWN);
    Devices devices;
    for (const DevicePtr& device : found) {
        devices.push_back(device);
    }
    return devices;
}

DevicePtr findFirstDown(const DevicePtr& start, std::initializer_list<Criterion> criteria)
{
    if (!start) {
        return start;
    }
    Core::DeviceFinder finder(start);
    addCriteria(finder, criteria);
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

constexpr Criterion IS_LOGICAL_DRIVE{DeviceNames::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE};
constexpr Criterion IS_ARRAY{DeviceNames::ATTR_NAME_TYPE, ArrayNames::ATTR_VALUE_TYPE_ARRAY};
constexpr Criterion IS_CACHING{ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE};

bool isCachingArray(const Core::Device& device)
{
    return device.HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE);
}

bool hasCachingAssociation(const Core::Device& drive, const char* association)
{
    return drive.HasAttributeAndIs(DriveNames::ATTR_NAME_CACHING_ASSOCIATION, association);
}

std::uint64_t dataOffset(const DevicePtr& drive)
{
    return Common::toNumber<std::uint64_t>(drive->GetValueFor(DriveNames::ATTR_NAME_DATA_OFFSET));
}

// The logical drives at or below the device, by data offset; equal offsets keep their order.
Devices logicalDrivesByOffset(const DevicePtr& start)
{
    Devices drives = findDown(start, {IS_LOGICAL_DRIVE});
    std::stable_sort(drives.begin(), drives.end(),
                     [](const DevicePtr& left, const DevicePtr& right) { return dataOffset(left) < dataOffset(right); });
    return drives;
}

TOLKDevice* channelOf(Core::Device& drive)
{
    return dynamic_cast<TOLKDevice*>(&drive);
}

Core::OperationReturn failure()
{
    return Core::OperationReturn(ResultNames::ATTR_VALUE_STATUS_FAILURE);
}

// The order in which an array's logical drives are deleted.
struct DeletionOrder {
    Devices drives;
    // Some primary LUN found no cache partner and is not in the order.
    bool primaryLeftOut = false;
    // The cache partners are not the first cache logical drives of the caching array.
    bool outOfPlace = false;
};

// Primary LUNs first, in the order of their cache partners in the caching array, then the
// other logical drives.
DeletionOrder orderByCachePartners(const DevicePtr& array, const Devices& drives)
{
    std::vector<Common::string> primaries;
    std::map<std::string, DevicePtr> primaryByNumber;
    Devices others;
    for (const DevicePtr& drive : drives) {
        if (!hasCachingAssociation(*drive, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
            others.push_back(drive);
            continue;
        }
        const Common::string number = drive->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER);
        primaries.push_back(number);
        primaryByNumber[number.c_str()] = drive;
    }
    const DevicePtr cachingArray = findFirstDown(findOwningController(array), {IS_ARRAY, IS_CACHING});
    if (primaries.empty() || !cachingArray) {
        return {drives, false, false};
    }
    std::vector<Common::string> matched;
    for (const DevicePtr& cacheDrive : logicalDrivesByOffset(cachingArray)) {
        if (matched.size() >= primaries.size()) {
            break;
        }
        const Common::string served = cacheDrive->GetValueFor(DriveNames::ATTR_NAME_PRIMARY_LUN);
        const bool isPrimary = std::find(primaries.begin(), primaries.end(), served) != primaries.end();
        const bool isNew = std::find(matched.begin(), matched.end(), served) == matched.end();
        if (!isPrimary || !isNew) {
            return {Devices(), false, true};
        }
        matched.push_back(served);
    }
    DeletionOrder order;
    for (const Common::string& number : matched) {
        order.drives.push_back(primaryByNumber[number.c_str()]);
    }
    order.drives.insert(order.drives.end(), others.begin(), others.end());
    order.primaryLeftOut = matched.size() < primaries.size();
    return order;
}

// Takes the SSD-cache pairs of the drives apart; the first failure ends the pass.
Core::OperationReturn tearDownCaches(const DevicePtr& device, const Devices& drives, bool forced)
{
    const DevicePtr controller = findFirstDown(
        findOwningController(device),
        {{DeviceNames::ATTR_NAME_TYPE, ControllerNames::ATTR_VALUE_TYPE_ARRAY_CONTROLLER}});
    for (const DevicePtr& drive : drives) {
        if (drive->HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_NOT_CONFIGURED)) {
            continue;
        }
        Core::OperationReturn teardown;
        const bool primary = destroySSDCache(*drive, forced, teardown);
        if (!teardown.IsSuccess()) {
            return teardown;
        }
        if (!primary) {
            continue;
        }
        const Common::string cacheNumber = drive->GetValueFor(DriveNames::ATTR_NAME_CACHE_LUN);
        const DevicePtr partner = findFirstDown(
            controller, {IS_LOGICAL_DRIVE, {DriveNames::ATTR_NAME_DRIVE_NUMBER, cacheNumber.c_str()}});
        if (!partner) {
            continue;
        }
        const Core::OperationReturn partnerDeletion = deleteConfiguration(*partner);
        if (!partnerDeletion.IsSuccess()) {
            return partnerDeletion;
        }
    }
    return Core::OperationReturn();
}

// Invalidates the drive's disk labels and software-RAID headers when its data is reachable,
// withdraws its disk, then deletes its configuration; the labels are written back when the
// drive stays configured.
Core::OperationReturn deleteOne(Core::Device& drive, DiskWithdrawal& withdrawal)
{
    TOLKDevice* channel = channelOf(drive);
    BlockJournal journal;
    const bool cacheDrive = hasCachingAssociation(drive, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN);
    if (channel != nullptr && !cacheDrive && LogicalDriveCodes::isAccessible(drive)) {
        LogicalDriveBlockAccess access(drive, *channel, &journal);
        LogicalDriveLabels::invalidateMasterBootRecord(access);
        SWVRLogicalDrive(&drive, &access).clearMetadata();
        LogicalDriveLabels::invalidateGPTHeaders(drive, access);
    }
    if (!cacheDrive) {
        withdrawal.withdraw(drive);
    }
    const Core::OperationReturn result = deleteConfiguration(drive);
    if (!result.IsSuccess() && channel != nullptr && !journal.empty()) {
        LogicalDriveBlockAccess(drive, *channel).restore(journal);
    }
    return result;
}

Core::OperationReturn deleteInOrder(const Devices& drives, DiskWithdrawal& withdrawal)
{
    for (const DevicePtr& drive : drives) {
        Core::OperationReturn result = deleteOne(*drive, withdrawal);
        if (!result.IsSuccess()) {
            return result;
        }
    }
    return Core::OperationReturn();
}

void rescanOwningController(const DevicePtr& device)
{
    if (!Operations::BusRescanSetting::isRescanAfterConfigurationEnabled()) {
        return;
    }
    const DevicePtr owner = findOwningController(device);
    if (auto* scsi = dynamic_cast<SCSIDevice*>(owner.get())) {
        scsi->rescan();
    }
}

// A controller (or storage system) with caching arrays: each caching array is deleted by a
// run of its own, then each data array by a nested run; the first failure ends it.
Core::OperationReturn deleteByArrays(const DevicePtr& device, const Devices& cachingArrays, bool forced,
                                     DiskWithdrawal& withdrawal)
{
    for (const DevicePtr& cachingArray : cachingArrays) {
        Core::OperationReturn result = deleteLogicalDrives(*cachingArray, forced, false, withdrawal);
        if (!result.IsSuccess()) {
            return result;
        }
    }
    for (const DevicePtr& array : findDown(device, {IS_ARRAY})) {
        if (isCachingArray(*array)) {
            continue;
        }
        Core::OperationReturn result = deleteLogicalDrives(*array, forced, true, withdrawal);
        if (!result.IsSuccess()) {
            return result;
        }
    }
    return Core::OperationReturn();
}

}  // namespace

Core::OperationReturn deleteLogicalDrives(Core::Device& device, bool forced, bool nested, DiskWithdrawal& withdrawal)
{
    const DevicePtr self = device.GetSharedPtr();
    if (!self) {
        return failure();
    }
    DeletionOrder order{logicalDrivesByOffset(self), false, false};
    const Devices cachingArrays = findDown(self, {IS_ARRAY, IS_CACHING});
    const bool isArray = device.HasAttributeAndIs(DeviceNames::ATTR_NAME_TYPE, ArrayNames::ATTR_VALUE_TYPE_ARRAY);
    bool tearDown = !nested;
    if (!cachingArrays.empty()) {
        if (!(device.GetUniqueID() == cachingArrays.front()->GetUniqueID())) {
            return deleteByArrays(self, cachingArrays, forced, withdrawal);
        }
    } else if (isArray && !nested) {
        order = orderByCachePartners(self, order.drives);
        if (order.outOfPlace) {
            return failure();
        }
    }
    Core::OperationReturn result;
    if (tearDown) {
        result = tearDownCaches(self, order.drives, forced);
    }
    if (result.IsSuccess()) {
        result = deleteInOrder(order.drives, withdrawal);
    }
    if (result.IsSuccess() && order.primaryLeftOut) {
        result = failure();
    }
    rescanOwningController(self);
    return result;
}

Core::OperationReturn deleteConfiguration(Core::Device& drive)
{
    TOLKDevice* channel = channelOf(drive);
    if (channel == nullptr) {
        return failure();
    }
    const std::uint16_t number = LogicalDriveCodes::driveNumber(drive);
    Core::OperationReturn result;
    SenseLogicalDriveCommand<SenseLogicalDriveConfigurationTrait> read;
    read.setLogicalDriveNumber(number);
    Operations::executeCommand(read, *channel, result);
    if (!result.IsSuccess()) {
        return result;
    }
    SetLogicalDriveCommand<SetLogicalDriveConfigurationTrait> write(read.size());
    write.buffer() = read.buffer();
    const std::uint16_t noDrives = 0;
    std::memcpy(write.data() + offsetof(LOGICAL_DRIVE_CONFIG, wAssignedDrives), &noDrives, sizeof noDrives);
    write.setLogicalDriveNumber(number);
    Operations::executeCommand(write, *channel, result);
    return result;
}

bool destroySSDCache(Core::Device& drive, bool forced, Core::OperationReturn& result)
{
    std::uint16_t target = 0;
    bool primary = false;
    if (hasCachingAssociation(drive, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
        target = Common::toNumber<std::uint16_t>(drive.GetValueFor(DriveNames::ATTR_NAME_CACHE_LUN));
        primary = true;
    } else if (hasCachingAssociation(drive, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN)) {
        target = LogicalDriveCodes::driveNumber(drive);
    } else {
        return false;
    }
    TOLKDevice* channel = channelOf(drive);
    if (channel == nullptr) {
        result = failure();
        return primary;
    }
    SetSSDCacheDestroy destroy(forced ? DESTROY_FORCED : DESTROY_SAFE);
    destroy.setLunIndex(target);
    Operations::executeCommand(destroy, *channel, result);
    return primary;
}

}  // namespace Schema::LogicalDriveDeletion
