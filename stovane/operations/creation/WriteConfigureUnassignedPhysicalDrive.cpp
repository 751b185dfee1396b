#include "operations/creation/WriteConfigureUnassignedPhysicalDrive.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "common/NumberParsing.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/ConfigurationFilters.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace Creation {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Level = Interface::StorageMod::LogicalDrive;
namespace Spare = Interface::ConfigMod::ArrayController;

// The fewest drives an array of the level takes; any other text takes 1.
const std::map<std::string, std::size_t> MINIMUM_DRIVES{
    {Level::ATTR_VALUE_RAID_0, 1},  {Level::ATTR_VALUE_RAID_1, 2},  {Level::ATTR_VALUE_RAID_1E, 3}, {Level::ATTR_VALUE_RAID_10, 4},
    {Level::ATTR_VALUE_RAID_5, 3},  {Level::ATTR_VALUE_RAID_50, 6}, {Level::ATTR_VALUE_RAID_51, 6}, {Level::ATTR_VALUE_RAID_6, 4},
    {Level::ATTR_VALUE_RAID_60, 8}, {Level::ATTR_VALUE_RAID_61, 8},
};
constexpr std::size_t RAID_1_DRIVES = 2;
constexpr std::size_t RAID_5_MOST_DRIVES = 15;

std::size_t minimumDrivesFor(const Common::string& raid)
{
    const auto found = MINIMUM_DRIVES.find(raid.c_str());
    return found == MINIMUM_DRIVES.end() ? 1 : found->second;
}

std::uint64_t sizeOf(const DevicePtr& drive)
{
    return Common::toNumber<std::uint64_t>(drive->GetValueFor(Drive::ATTR_NAME_TOTAL_BLOCKS));
}

// Cuts the drives from the end to a count the level suits.
void trimForLevel(const Common::string& raid, std::vector<DevicePtr>& drives)
{
    if (raid == Level::ATTR_VALUE_RAID_1) {
        drives.resize(std::min(drives.size(), RAID_1_DRIVES));
    } else if (raid == Level::ATTR_VALUE_RAID_10 && drives.size() % 2 != 0) {
        drives.pop_back();
    } else if (raid == Level::ATTR_VALUE_RAID_1E && drives.size() % 2 == 0) {
        drives.pop_back();
    } else if (raid == Level::ATTR_VALUE_RAID_5) {
        drives.resize(std::min(drives.size(), RAID_5_MOST_DRIVES));
    }
}

Devices toList(const std::vector<DevicePtr>& drives)
{
    Devices list;
    for (const DevicePtr& drive : drives) {
        list.push_back(drive);
    }
    return list;
}

}  // namespace

Devices selectCandidateDrives(const DevicePtr& controller, Core::Device& device)
{
    const Common::shared_ptr<Core::DeviceOperation> create =
        device.GetOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY);
    if (!create) {
        return Devices();
    }
    const CapabilityPtr interfaces = findClass(create->GetCapability(device.GetSharedPtr()), Drive::ATTR_NAME_INTERFACE);
    const CapabilityPtr drivesClass = findClass(firstChild(interfaces), DeviceNames::ATTR_NAME_UNIQUE_ID);
    std::vector<DevicePtr> work;
    if (drivesClass) {
        for (auto offered = drivesClass->BeginCapability(); offered != drivesClass->EndCapability(); ++offered) {
            const Common::string id = (*offered)->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID);
            for (const DevicePtr& drive : findBelow(controller, {{DeviceNames::ATTR_NAME_UNIQUE_ID, id.c_str()}})) {
                work.push_back(drive);
            }
        }
    }
    // Largest first; drives of one size keep the order the creation offered them in.
    std::stable_sort(work.begin(), work.end(), [](const DevicePtr& left, const DevicePtr& right) { return sizeOf(right) < sizeOf(left); });
    Devices candidates;
    for (const DevicePtr& drive : work) {
        if (drive->GetValueFor(Drive::ATTR_NAME_TOTAL_BLOCKS) == work.front()->GetValueFor(Drive::ATTR_NAME_TOTAL_BLOCKS)) {
            candidates.push_back(drive);
        }
    }
    return candidates;
}

void chooseArrayDrives(const DevicePtr& controller, const Devices& candidates, const Common::string& raid,
                       const Common::string& assignSpare, Devices& dataDrives, Devices& spares)
{
    std::vector<DevicePtr> data(candidates.begin(), candidates.end());
    const std::size_t minimum = minimumDrivesFor(raid);
    if (assignSpare == Spare::ATTR_VALUE_ASSIGN_SPARE_TRUE && data.size() > 2 && raid != Level::ATTR_VALUE_RAID_0) {
        const Common::string interfaceValue = data.front()->GetValueFor(Drive::ATTR_NAME_INTERFACE);
        const std::uint64_t size = sizeOf(data.front());
        for (const DevicePtr& spare : findBelow(
                 controller, {{DeviceNames::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE},
                              {Drive::ATTR_NAME_DRIVE_TYPE, Drive::ATTR_VALUE_DRIVE_TYPE_SPARE},
                              {Drive::ATTR_NAME_INTERFACE, interfaceValue.c_str()}})) {
            if (sizeOf(spare) >= size) {
                spares.push_back(spare);
            }
        }
        if (spares.empty() && data.size() > minimum) {
            const DevicePtr kept = data.front();
            spares.push_back(kept);
            data.erase(std::remove(data.begin(), data.end(), kept), data.end());
        }
    }
    if (data.size() > minimum) {
        trimForLevel(raid, data);
    }
    dataDrives = toList(data);
}

std::size_t largestIdenticalGroup(const Devices& drives)
{
    std::map<std::pair<std::string, std::string>, std::size_t> groups;
    std::size_t largest = 0;
    for (const DevicePtr& drive : drives) {
        const std::pair<std::string, std::string> key{drive->GetValueFor(Drive::ATTR_NAME_INTERFACE).c_str(),
                                                      drive->GetValueFor(Drive::ATTR_NAME_TOTAL_BLOCKS).c_str()};
        largest = std::max(largest, ++groups[key]);
    }
    return largest;
}

}  // namespace Creation

namespace {

using namespace Creation;

namespace ArrayNames = Interface::StorageMod::Array;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Level = Interface::StorageMod::LogicalDrive;
namespace Result = Interface::MAVEMod::OperationReturn;
namespace Spare = Interface::ConfigMod::ArrayController;

constexpr const char* CREATE_ARRAY = Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_ARRAY;

void nameDrives(Core::DeviceOperation& operation, const Devices& drives)
{
    for (const DevicePtr& drive : drives) {
        operation.SetArgument(valueArgument(DeviceNames::ATTR_NAME_UNIQUE_ID, drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID)));
    }
}

Core::OperationReturn createArrayWithSpares(Core::Device& device, const Devices& dataDrives, const Devices& spares)
{
    const Common::shared_ptr<Core::DeviceOperation> create = device.GetOperation(CREATE_ARRAY);
    nameDrives(*create, dataDrives);
    Core::OperationReturn result = device.PerformOperation(create);
    if (!result.IsSuccess() || spares.empty()) {
        return result;
    }
    const Common::string number = result.GetValueFor(ArrayNames::ATTR_NAME_ARRAY_NUMBER);
    const DevicePtr array = findFirstBelow(device.GetSharedPtr(),
                                                              {isArray(), {ArrayNames::ATTR_NAME_ARRAY_NUMBER, number.c_str()}});
    const Core::OperationReturn bareFailure(Result::ATTR_VALUE_STATUS_FAILURE);
    if (!array) {
        return bareFailure;
    }
    reenumerateAfterChange(*array, result);
    if (!result.IsSuccess()) {
        return result;
    }
    const Common::shared_ptr<Core::DeviceOperation> manageSpares =
        array->GetOperation(Interface::ConfigMod::Array::OPERATION_WRITE_MANAGE_SPARE_DRIVE);
    if (!manageSpares) {
        return bareFailure;
    }
    nameDrives(*manageSpares, spares);
    return array->PerformOperation(manageSpares);
}

// Adds the level when the group is large enough, with the spare choice when a drive can be
// kept back.
void addRaidInstance(const CapabilityPtr& raidClass, std::size_t count, std::size_t keptBack, std::size_t minimum,
                     const char* level, const char* defaultLevel)
{
    if (count < minimum) {
        return;
    }
    const CapabilityPtr instance = instanceOf(level, Common::string(level) == defaultLevel);
    raidClass->PublishCapability(instance);
    if (count < minimum + keptBack) {
        return;
    }
    const CapabilityPtr spareClass = textClass(Spare::ATTR_NAME_ASSIGN_SPARE, Interface::MAVEMod::Capability::ATTR_VALUE_ACTION_ABSOLUTE);
    instance->PublishCapability(spareClass);
    spareClass->PublishCapability(instanceOf(Spare::ATTR_VALUE_ASSIGN_SPARE_TRUE, true));
    spareClass->PublishCapability(instanceOf(Spare::ATTR_VALUE_ASSIGN_SPARE_FALSE, false));
}

const char* defaultLevelFor(std::size_t drives, bool raid5, bool vlq)
{
    const char* level = Level::ATTR_VALUE_RAID_5;
    if (drives == 1) {
        level = Level::ATTR_VALUE_RAID_0;
    } else if (drives == 2) {
        level = Level::ATTR_VALUE_RAID_1;
    } else if (drives >= 4 && vlq) {
        level = Level::ATTR_VALUE_RAID_6;
    }
    if (!raid5 && (level == Level::ATTR_VALUE_RAID_5 || level == Level::ATTR_VALUE_RAID_6)) {
        level = drives <= 3 ? Level::ATTR_VALUE_RAID_1 : Level::ATTR_VALUE_RAID_10;
    }
    return level;
}

}  // namespace

WriteConfigureUnassignedPhysicalDrive::WriteConfigureUnassignedPhysicalDrive()
    : WriteOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CONFIGURE_UNASSIGNED_PHYSICAL_DRIVE, newFilter<FilterConfigureUnassignedPhysicalDrive>)
{
}

Core::OperationReturn WriteConfigureUnassignedPhysicalDrive::visit(Schema::StorageSystem& storageSystem)
{
    return Visit(&storageSystem);
}

Core::OperationReturn WriteConfigureUnassignedPhysicalDrive::visit(Schema::ArrayController& controller)
{
    return Visit(&controller);
}

Core::OperationReturn WriteConfigureUnassignedPhysicalDrive::Visit(Core::Device* device)
{
    Core::OperationReturn result;
    if (device == nullptr) {
        return result;
    }
    if (const auto unread = unreadConfiguration(device->GetSharedPtr())) {
        return *unread;
    }
    const Common::string raid = GetArgumentValueFor(Level::ATTR_NAME_RAID);
    const Common::string assignSpare =
        HasArgument(Spare::ATTR_NAME_ASSIGN_SPARE) ? GetArgumentValueFor(Spare::ATTR_NAME_ASSIGN_SPARE) : Common::string(Spare::ATTR_VALUE_ASSIGN_SPARE_FALSE);
    const DevicePtr controller = findOwningController(device->GetSharedPtr());
    while (result.IsSuccess() && device->HasOperation(CREATE_ARRAY)) {
        const Devices candidates = selectCandidateDrives(controller, *device);
        // Nothing the creation offers can be found: a cycle would change nothing.
        if (candidates.empty()) {
            break;
        }
        Devices dataDrives;
        Devices spares;
        chooseArrayDrives(controller, candidates, raid, assignSpare, dataDrives, spares);
        result = createArrayWithSpares(*device, dataDrives, spares);
        if (result.IsSuccess() && controller) {
            reenumerateAfterChange(*controller, result);
        }
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteConfigureUnassignedPhysicalDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const CapabilityPtr raidClass = textClass(Level::ATTR_NAME_RAID, Interface::MAVEMod::Capability::ATTR_VALUE_ACTION_ABSOLUTE);
    root->PublishCapability(raidClass);
    const DevicePtr controller = findOwningController(device);
    const auto* arrayController =
        dynamic_cast<const Schema::ArrayController*>(findFirstBelow(controller, {isArrayController()}).get());
    if (arrayController == nullptr) {
        return root;
    }
    const std::size_t drives = largestIdenticalGroup(unassignedDrivesBelow(controller));
    const bool vlq = arrayController->HasPrivateAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_IS_VLQ_SUPPORTED,
                                                               Interface::StorageMod::ArrayController::ATTR_VALUE_IS_VLQ_SUPPORTED_TRUE);
    const bool raid5 = arrayController->isRaid5Supported() != 0;
    const char* defaultLevel = defaultLevelFor(drives, raid5, vlq);
    addRaidInstance(raidClass, drives, drives, 1, Level::ATTR_VALUE_RAID_0, defaultLevel);
    addRaidInstance(raidClass, drives, 1, 2, Level::ATTR_VALUE_RAID_1, defaultLevel);
    addRaidInstance(raidClass, drives, 1, 4, Level::ATTR_VALUE_RAID_10, defaultLevel);
    if (raid5) {
        addRaidInstance(raidClass, drives, 1, 3, Level::ATTR_VALUE_RAID_5, defaultLevel);
    }
    if (raid5 && vlq) {
        addRaidInstance(raidClass, drives, 1, 4, Level::ATTR_VALUE_RAID_6, defaultLevel);
    }
    return root;
}

}  // namespace Operations
