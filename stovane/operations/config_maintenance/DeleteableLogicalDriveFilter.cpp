#include "operations/config_maintenance/DeleteableLogicalDriveFilter.h"

#include "interface/ConfigMaintenanceNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/ControllerStateFilters.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/LogicalDriveStateFilters.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace Reasons = Interface::ConfigMod::UnavailableOperationReason;

// Whether the drive is the array's last deleteable logical drive; unknown when the drive
// has no number or the array does not say which is its last.
enum class Place { Last, BeforeOthers, Unknown };

Place placeOf(const Core::Device& drive, const DevicePtr& array)
{
    if (!array || !drive.HasAttribute(DriveNames::ATTR_NAME_DRIVE_NUMBER) ||
        !array->HasAttribute(ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE)) {
        return Place::Unknown;
    }
    return array->GetValueFor(ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE) ==
                   drive.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER)
               ? Place::Last
               : Place::BeforeOthers;
}

// A primary drive whose cache drive cannot go now needs that cache drive to be the last of
// the cache array.
bool cachePartnerBlocks(const DevicePtr& drive)
{
    if (!drive->HasAttribute(DriveNames::ATTR_NAME_DRIVE_NUMBER) || !drive->HasAttribute(DriveNames::ATTR_NAME_CACHE_LUN)) {
        return false;
    }
    const Common::string cacheNumber = drive->GetValueFor(DriveNames::ATTR_NAME_CACHE_LUN);
    if (cacheNumber == drive->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER)) {
        return false;
    }
    const DevicePtr cacheDrive =
        findFirstBelow(findArrayController(drive), {{DriveNames::ATTR_NAME_DRIVE_NUMBER, cacheNumber.c_str()}});
    // A partner that is itself a primary drive would lead round in a circle.
    if (!cacheDrive || cacheDrive->HasAttributeAndIs(DriveNames::ATTR_NAME_CACHING_ASSOCIATION,
                                                     DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
        return false;
    }
    FilterDeleteableLogicalDrive partnerFilter;
    if (partnerFilter.Apply(cacheDrive).m_available) {
        return false;
    }
    const DevicePtr cacheArray = arrayOf(cacheDrive);
    return !cacheArray || !(cacheArray->GetValueFor(ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE) == cacheNumber);
}

void testCachingPair(const DevicePtr& drive, bool last, Core::FilterReturn& result)
{
    if (drive->HasAttributeAndIs(DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN)) {
        if (!last) {
            result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_PRIMARY_LOGICAL_DRIVE_IN_ARRAY);
        } else if (cachePartnerBlocks(drive)) {
            result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
        }
        return;
    }
    if (drive->HasAttributeAndIs(DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) &&
        !last) {
        result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_LAST_CACHE_LOGICAL_DRIVE_IN_CACHE_ARRAY);
    }
}

// The controller, transformation and cache tests a drive before others must pass.
void testControllerState(const DevicePtr& drive, Core::FilterReturn& result)
{
    FilterControllerStatus controllerStatus;
    FilterTransformationCapable transformation;
    FilterCacheStatus cacheStatus;
    FilterIsNotCaching notCaching;
    for (Core::Filter* shared : {static_cast<Core::Filter*>(&controllerStatus), static_cast<Core::Filter*>(&transformation),
                                 static_cast<Core::Filter*>(&cacheStatus), static_cast<Core::Filter*>(&notCaching)}) {
        if (!applySharedFilter(*shared, drive, result)) {
            return;
        }
    }
}

void testArrayState(const DevicePtr& array, Core::FilterReturn& result)
{
    if (!array->HasAttribute(ArrayNames::ATTR_NAME_STATUS) ||
        array->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_OK)) {
        return;
    }
    if (array->HasAttributeAndIs(ArrayNames::ATTR_NAME_STATUS, ArrayNames::ATTR_VALUE_STATUS_HAS_INITIALIZING_LOGICAL_DRIVE)) {
        result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_INITIALIZING_LOGICAL_DRIVE);
        return;
    }
    result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_STATUS_NOT_OK);
}

void testMoveSupport(const DevicePtr& array, Core::FilterReturn& result)
{
    const DevicePtr controller = findFirstBelow(findOwningController(array), {isArrayController()});
    if (!controller ||
        !controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_MOVE_LUN_SUPPORTED,
                                              ControllerNames::ATTR_VALUE_MOVE_LUN_SUPPORTED_TRUE)) {
        result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
    }
}

void testFailedDrives(const DevicePtr& drive, const DevicePtr& array, Core::FilterReturn& result)
{
    const Devices failed = findBelow(array, {isLogicalDrive(), {DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_FAILED}});
    if (failed.empty()) {
        return;
    }
    const bool onlyItself = failed.size() == 1 && (*failed.begin())->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER) ==
                                                      drive->GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER);
    if (!onlyItself) {
        result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_HAS_FAILED_LOGICAL_DRIVE);
    }
}

}  // namespace

Core::FilterReturn FilterDeleteableLogicalDrive::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    if (!device) {
        result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        return result;
    }
    const DevicePtr array = arrayOf(device);
    const Place place = placeOf(*device, array);
    if (place == Place::Unknown) {
        result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_UNKNOWN);
        return result;
    }
    const bool last = place == Place::Last;
    testCachingPair(device, last, result);
    if (result.m_available && !last) {
        testControllerState(device, result);
    }
    if (result.m_available &&
        device->HasAttributeAndIs(DriveNames::ATTR_NAME_STATUS, DriveNames::ATTR_VALUE_STATUS_NOT_CONFIGURED)) {
        result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_LOGICAL_DRIVE_NOT_CONFIGURED);
    }
    if (result.m_available && !last) {
        testArrayState(array, result);
    }
    if (result.m_available && !last) {
        testMoveSupport(array, result);
    }
    if (result.m_available && !last) {
        testFailedDrives(device, array, result);
    }
    if (result.m_available &&
        !device->HasAttributeAndIs(DriveNames::ATTR_NAME_DRIVE_IN_USE_BY_OS, DriveNames::ATTR_VALUE_DRIVE_IN_USE_BY_OS_FALSE)) {
        result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_IN_USE_BY_OS);
    }
    return result;
}

}  // namespace Operations
