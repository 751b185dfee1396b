#include "operations/creation/WriteCreateCachingLogicalDriveFilter.h"

#include "common/NumberParsing.h"
#include "interface/CachingLogicalDriveNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/creation/WriteCreateCachingLogicalDrive.h"
#include "operations/framework/DevicePublishing.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::LogicalDrive;
namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::LogicalDrive;
namespace CommonReason = Interface::ConfigMod::UnavailableOperationReason;

bool is(const Core::Device& device, const char* name, const char* value)
{
    return device.HasAttributeAndIs(Common::string(name), Common::string(value));
}

std::uint64_t useableBlocks(const Core::Device& device)
{
    return Common::toNumber<unsigned long long>(device.GetValueFor(Common::string(Drive::ATTR_NAME_USEABLE_BLOCKS)));
}

// A controller that says it has no solid-state caching; one that says nothing passes.
bool cachingUnsupported(const Common::shared_ptr<Core::Device>& controller)
{
    const Common::string name(ControllerNames::ATTR_NAME_SSD_CACHING_SUPPORTED);
    return controller && controller->HasPrivateAttribute(name) &&
           controller->HasPrivateAttributeAndIs(name, Common::string(ControllerNames::ATTR_VALUE_SSD_CACHING_SUPPORTED_FALSE));
}

bool isCacheableNow(const Core::Device& drive, std::uint64_t largest)
{
    const std::uint64_t blocks = useableBlocks(drive);
    return WriteCreateCachingLogicalDrive::isUncachedDataLogicalDrive(drive) &&
           is(drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK) &&
           !is(drive, Drive::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, Drive::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS) &&
           blocks >= WriteCreateCachingLogicalDrive::MIN_CACHEABLE_BLOCKS && blocks <= largest;
}

}  // namespace

Core::FilterReturn WriteCreateCachingLogicalDriveFilter::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    const Common::shared_ptr<Core::Device> controller = findOwningController(device);
    if (cachingUnsupported(controller)) {
        result.SetUnavailable(CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
        return result;
    }
    FilterCacheStatus cacheStatus;
    if (!applySharedFilter(cacheStatus, device, result))
        return result;
    if (is(*device, Interface::MAVEMod::Device::ATTR_NAME_TYPE, ArrayNames::ATTR_VALUE_TYPE_ARRAY))
        applyToArray(device, controller, result);
    else if (is(*device, Interface::MAVEMod::Device::ATTR_NAME_TYPE, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE))
        applyToLogicalDrive(device, controller, result);
    return result;
}

void WriteCreateCachingLogicalDriveFilter::applyToArray(const Common::shared_ptr<Core::Device>& array,
                                                        const Common::shared_ptr<Core::Device>& controller,
                                                        Core::FilterReturn& result)
{
    if (!is(*array, ArrayNames::ATTR_NAME_ARRAY_TYPE, ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_CACHING_ARRAY);
        return;
    }
    const std::uint64_t largest = WriteCreateCachingLogicalDrive::getMaxCacheableSize(controller);
    Common::list<Common::shared_ptr<Core::Device>> drives;
    if (controller)
        drives = findAllOfType(controller, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE);
    bool any = false;
    for (const Common::shared_ptr<Core::Device>& drive : drives)
        any = any || isCacheableNow(*drive, largest);
    if (!any) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHEABLE_VOLUMES);
        return;
    }
    result = FilterCreateLogicalDrive::Apply(array);
}

void WriteCreateCachingLogicalDriveFilter::applyToLogicalDrive(const Common::shared_ptr<Core::Device>& drive,
                                                               const Common::shared_ptr<Core::Device>& controller,
                                                               Core::FilterReturn& result)
{
    const Common::shared_ptr<Core::Device> cachingArray = WriteCreateCachingLogicalDrive::findCachingArray(controller);
    if (!cachingArray) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NO_CACHING_ARRAY);
        return;
    }
    result = FilterCreateLogicalDrive::Apply(cachingArray);
    if (!result.m_available)
        return;
    if (!is(*drive, Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_OK)) {
        result.SetUnavailable(CommonReason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_STATUS_NOT_OK);
        return;
    }
    if (!is(*drive, Drive::ATTR_NAME_CACHING_ASSOCIATION, Drive::ATTR_VALUE_CACHING_ASSOCIATION_NONE)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ALREADY_CACHED);
        return;
    }
    if (!is(*drive, Drive::ATTR_NAME_LOGICAL_DRIVE_TYPE, Drive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_PRIMARY_VOLUME);
        return;
    }
    if (is(*drive, Drive::ATTR_NAME_LOGICAL_DRIVE_ACCELERATOR, Drive::ATTR_VALUE_LOGICAL_DRIVE_ACCELERATOR_IO_BYPASS)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED_WITH_IO_BYPASS);
        return;
    }
    const std::uint64_t blocks = useableBlocks(*drive);
    if (blocks > WriteCreateCachingLogicalDrive::getMaxCacheableSize(controller))
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_BIG);
    if (blocks < WriteCreateCachingLogicalDrive::MIN_CACHEABLE_BLOCKS)
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SIZE_TOO_SMALL);
}

}  // namespace Operations
