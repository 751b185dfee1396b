#include "operations/creation/WriteCreateCachingArray.h"

#include <algorithm>
#include <cstdint>

#include "common/NumberParsing.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageCreationNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/CachingMemoryAccounting.h"
#include "operations/creation/CreationSupport.h"
#include "operations/creation/WriteCreateCachingLogicalDrive.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

using namespace Creation;

namespace ArrayNames = Interface::StorageMod::Array;
namespace Cap = Interface::MAVEMod::Capability;
namespace Controller = Interface::StorageMod::ArrayController;
namespace DeviceNames = Interface::MAVEMod::Device;
namespace Drive = Interface::StorageMod::PhysicalDrive;
namespace Volume = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// The solid-state interfaces in the order they are offered; the first present is the default.
constexpr const char* SOLID_STATE_GROUPS[] = {Drive::ATTR_VALUE_INTERFACE_SAS_SSD, Drive::ATTR_VALUE_INTERFACE_SATA_SSD};

bool isCacheable(const Core::Device& logicalDrive, std::uint64_t limit)
{
    if (logicalDrive.HasAttributeAndIs(Volume::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, Volume::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS) ||
        !logicalDrive.HasAttributeAndIs(Volume::ATTR_NAME_STATUS, Volume::ATTR_VALUE_STATUS_OK)) {
        return false;
    }
    const std::uint64_t blocks = Common::toNumber<std::uint64_t>(logicalDrive.GetValueFor(Volume::ATTR_NAME_USEABLE_BLOCKS));
    return blocks <= limit && blocks >= WriteCreateCachingLogicalDrive::MIN_CACHEABLE_BLOCKS;
}

// The reason the arrays of the controller give, or nothing when they allow a caching array.
const char* arraysReason(const DevicePtr& controller)
{
    const Devices arrays = arraysBelow(controller);
    WriteCreateCachingLogicalDrive::initSupportedAlgorithms();
    const std::uint64_t limit = WriteCreateCachingLogicalDrive::getMaxCacheableSize(controller);
    if (std::any_of(arrays.begin(), arrays.end(), [](const DevicePtr& array) {
            return array->HasAttributeAndIs(ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING, ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE);
        })) {
        return Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING;
    }
    bool cacheableFound = false;
    for (const DevicePtr& array : arrays) {
        if (isCacheArray(*array)) {
            return Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_ARRAY_EXISTS;
        }
        if (cacheableFound || !array->HasAttributeAndIs(ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA)) {
            continue;
        }
        const Devices drives = logicalDrivesBelow(array);
        cacheableFound = std::any_of(drives.begin(), drives.end(), [limit](const DevicePtr& drive) { return isCacheable(*drive, limit); });
    }
    return cacheableFound ? nullptr : Interface::ConfigMod::LogicalDrive::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES;
}

bool hasFreeSolidStateDrive(const DevicePtr& controller)
{
    const Devices drives = freeDrivesBelow(controller);
    return std::any_of(drives.begin(), drives.end(),
                       [](const DevicePtr& drive) { return isSolidState(drive->GetValueFor(Drive::ATTR_NAME_INTERFACE)); });
}

}  // namespace

WriteCreateCachingArray::WriteCreateCachingArray()
    : WriteCreateArray(Interface::ConfigMod::ArrayController::OPERATION_WRITE_CREATE_CACHING_ARRAY,
                       newFilter<WriteCreateCachingArrayFilter>, true)
{
}

Core::FilterReturn WriteCreateCachingArrayFilter::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result = FilterCreateArray::Apply(device);
    if (!result.m_available) {
        return result;
    }
    const DevicePtr controller = findArrayController(device);
    if (!controller) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    }
    if (controller->HasPrivateAttributeAndIs(Controller::ATTR_NAME_SSD_CACHING_SUPPORTED, Controller::ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE)) {
        return result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    }
    FilterCacheStatus cacheStatus;
    if (!applySharedFilter(cacheStatus, device, result)) {
        return result;
    }
    if (const char* reason = arraysReason(controller)) {
        return result.SetUnavailable(reason);
    }
    if (!hasFreeSolidStateDrive(controller)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNASSIGNED_SSD_DRIVES_FOR_CREATION_NOT_AVAILABLE);
    }
    return result;
}

Common::shared_ptr<Core::Capability> WriteCreateCachingArray::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    const CapabilityPtr root(new Core::Capability);
    const DevicePtr controller = findOwningController(device);
    if (!controller) {
        return root;
    }
    const bool predictiveSpareRebuild = rebuildsPredictiveSpares(*controller);
    const CapabilityPtr interfaces = textClass(ArrayNames::ATTR_NAME_INTERFACE, Cap::ATTR_VALUE_ACTION_NONE);
    const Devices candidates = unassignedDrivesBelow(controller);
    for (const char* group : SOLID_STATE_GROUPS) {
        const CapabilityPtr drives = driveListClass(maxDrivesPerArray(controller));
        bool filled = false;
        for (const DevicePtr& drive : candidates) {
            if (isOfferedForNewArray(*drive, predictiveSpareRebuild) && drive->GetValueFor(Drive::ATTR_NAME_INTERFACE) == group) {
                drives->PublishCapability(instanceOf(drive->GetValueFor(DeviceNames::ATTR_NAME_UNIQUE_ID), false));
                filled = true;
            }
        }
        if (!filled) {
            continue;
        }
        const CapabilityPtr instance = instanceOf(group, interfaces->BeginCapability() == interfaces->EndCapability());
        instance->PublishCapability(drives);
        interfaces->PublishCapability(instance);
    }
    if (interfaces->BeginCapability() != interfaces->EndCapability()) {
        root->PublishCapability(interfaces);
    }
    return root;
}

}  // namespace Operations
