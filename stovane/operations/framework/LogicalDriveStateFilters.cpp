#include "operations/framework/LogicalDriveStateFilters.h"

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Drive = Interface::StorageMod::LogicalDrive;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace StorageReason = Interface::StorageMod::UnavailableOperationReason;

constexpr const char* TYPE = Interface::MAVEMod::Device::ATTR_NAME_TYPE;
constexpr const char* NO_TRANSFORMATION_CACHE = "0";

bool isOfType(const Core::Device& device, const char* type)
{
    return device.HasAttributeAndIs(TYPE, type);
}

// The array the device belongs to: the device itself, or the nearest array above it.
Common::shared_ptr<Core::Device> arrayOf(const Common::shared_ptr<Core::Device>& device)
{
    return findFirstOfType(device, ArrayNames::ATTR_VALUE_TYPE_ARRAY, Core::DeviceFinder::DIRECTION_UP);
}

// Every array controller at or below the device's owning controller, in tree order.
DeviceList ownedArrayControllers(const Common::shared_ptr<Core::Device>& device)
{
    return findAllOfType(Schema::findOwningController(device), Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
}

bool isNotPresent(const Core::Device& controller)
{
    return controller.HasAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_STATE,
                                        Controller::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT);
}

bool hasUsableCache(const Core::Device& controller)
{
    return controller.HasAttributeAndIs(Controller::ATTR_NAME_CACHE_STATUS, Controller::ATTR_VALUE_CACHE_STATUS_OK) ||
           controller.HasAttributeAndIs(Controller::ATTR_NAME_CACHE_STATUS,
                                        Controller::ATTR_VALUE_CACHE_STATUS_NOT_CONFIGURED);
}

bool hasTransformationCache(const Core::Device& controller)
{
    return controller.HasAttribute(Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) &&
           controller.GetValueFor(Controller::ATTR_NAME_TRANSFORMATION_CACHE_SIZE) != NO_TRANSFORMATION_CACHE;
}

std::uint16_t countOf(const Core::Device& controller, const char* name)
{
    return Common::toNumber<std::uint16_t>(controller.GetValueFor(name));
}

}  // namespace

Core::FilterReturn FilterIsDataLogicalDevice::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    if (!device) {
        return result;
    }
    if (isOfType(*device, ArrayNames::ATTR_VALUE_TYPE_ARRAY)) {
        const char* wanted = m_cacheDevice ? ArrayNames::ATTR_VALUE_ARRAY_TYPE_CACHE : ArrayNames::ATTR_VALUE_ARRAY_TYPE_DATA;
        if (device->GetValueFor(ArrayNames::ATTR_NAME_ARRAY_TYPE) != wanted) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
        }
    } else if (isOfType(*device, Drive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        if (device->GetValueFor(Drive::ATTR_NAME_LOGICAL_DRIVE_TYPE) != Drive::ATTR_VALUE_LOGICAL_DRIVE_TYPE_DATA) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_FOR_THIS_DRIVE_TYPE);
        }
    }
    return result;
}

Core::FilterReturn FilterIsNotCaching::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    const Common::shared_ptr<Core::Device> controller = Schema::findArrayController(device);
    if (!controller) {
        return result;
    }
    const std::uint16_t cacheArrays = countOf(*controller, Controller::ATTR_NAME_CACHE_ARRAY_COUNT);
    const std::uint16_t cacheLogicalDrives = countOf(*controller, Controller::ATTR_NAME_CACHE_LOGICAL_DRIVE_COUNT);
    if (cacheArrays != 0 || cacheLogicalDrives != 0) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_UNSUPPORTED_CONTROLLER_HAS_CACHE_DRIVE);
    }
    return result;
}

Core::FilterReturn FilterCacheStatus::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    const DeviceList controllers = ownedArrayControllers(device);
    if (controllers.empty()) {
        result.SetUnavailable(StorageReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
        return result;
    }
    for (const Common::shared_ptr<Core::Device>& controller : controllers) {
        if (!isNotPresent(*controller) && !hasUsableCache(*controller)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CACHE_STATUS_NOT_OK);
            break;
        }
    }
    return result;
}

Core::FilterReturn FilterTransformationCapable::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    if (!device) {
        return result;
    }
    const Common::shared_ptr<Core::Device> array = arrayOf(device);
    if (array && array->HasAttributeAndIs(ArrayNames::ATTR_NAME_IS_ARRAY_TRANSFORMING,
                                          ArrayNames::ATTR_VALUE_IS_ARRAY_TRANSFORMING_TRUE)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_IS_TRANSFORMING);
        return result;
    }
    if (device->HasAttributeAndIs(Drive::ATTR_NAME_STATUS, Drive::ATTR_VALUE_STATUS_NOT_CONFIGURED)) {
        result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED);
        return result;
    }
    for (const Common::shared_ptr<Core::Device>& controller : ownedArrayControllers(device)) {
        if (!hasTransformationCache(*controller)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_TRANSFORMATION_SIZE_ZERO);
            break;
        }
    }
    return result;
}

}  // namespace Operations
