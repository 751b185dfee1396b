#include "operations/config_maintenance/WriteDeleteLogicalDrive.h"

#include <cstdint>

#include "core/DeviceAssociation.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "operations/config_maintenance/DeleteableLogicalDriveFilter.h"
#include "operations/config_maintenance/RestoreDefaultControllerSettings.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/planner/VirtualArrayFactory.h"
#include "schema/Array.h"

namespace Operations {

namespace {

namespace ArrayNames = Interface::StorageMod::Array;
namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace DriveNames = Interface::StorageMod::LogicalDrive;
namespace PhysicalNames = Interface::StorageMod::PhysicalDrive;
namespace Status = Interface::MAVEMod::OperationReturn;

bool isOneOf(const Core::Device& device, const char* name, const char* first, const char* second)
{
    return device.HasAttributeAndIs(name, first) || device.HasAttributeAndIs(name, second);
}

// The cache-destroy flag the argument asks for: forced unless it says safe; false when the
// argument holds any other value.
bool cacheDestroyFlag(const Core::DeviceOperation& operation, bool& forced)
{
    forced = true;
    if (!operation.HasArgument(DriveNames::ATTR_NAME_CACHE_DESTROY_TYPE)) {
        return true;
    }
    const Common::string value = operation.GetArgumentValueFor(DriveNames::ATTR_NAME_CACHE_DESTROY_TYPE);
    if (value == DriveNames::ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED) {
        return true;
    }
    forced = false;
    return value == DriveNames::ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE;
}

bool hasLogicalDrives(const Schema::Array& array)
{
    const LogicalDriveMap& map = array.getLogicalDriveMap();
    for (std::uint32_t drive = 0; drive < map.getMaxDrives(); ++drive) {
        if (map.isDriveSet(drive)) {
            return true;
        }
    }
    return false;
}

// Spares serve the logical drives left on the array unless every one is RAID 0 and
// predictive spare rebuild is off.
bool sparesStillServe(Schema::Array& array, const Common::string& deletedNumber, bool predictiveSpareRebuild)
{
    for (auto child = array.BeginChild(); child != array.EndChild(); ++child) {
        const Core::Device& other = **child;
        if (!other.HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, DriveNames::ATTR_VALUE_TYPE_LOGICAL_DRIVE) ||
            other.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER) == deletedNumber) {
            continue;
        }
        if (!other.HasAttributeAndIs(DriveNames::ATTR_NAME_RAID, DriveNames::ATTR_VALUE_RAID_0) || predictiveSpareRebuild) {
            return true;
        }
    }
    return false;
}

void releaseSpares(Schema::Array& array)
{
    if (!array.HasAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE)) {
        return;
    }
    const Common::shared_ptr<Core::DeviceAssociation> spares = array.GetAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE);
    for (auto spare = spares->BeginDevice(); spare != spares->EndDevice(); ++spare) {
        (*spare)->PublishAttribute(Core::Attribute(Common::string(PhysicalNames::ATTR_NAME_DRIVE_TYPE),
                                                   Core::AttributeValue(PhysicalNames::ATTR_VALUE_DRIVE_TYPE_UNASSIGNED)));
    }
    PhysicalDriveMap none(array.getSpareDriveMap());
    none.allocate();
    array.setSpareDriveMap(none);
    array.RemoveAssociation(ArrayNames::ASSOCIATION_SPARE_DRIVE);
}

// A drive deleted before other logical drives of its array leaves a gap: the later drives
// move down over it, planned and written by the array's plan. The result is the commit's.
Core::OperationReturn closeGap(Schema::Array& array, const Schema::LogicalDrive& drive, const Core::OperationReturn& result)
{
    if (array.GetValueFor(ArrayNames::ATTR_NAME_LAST_DELETEABLE_LOGICAL_DRIVE) ==
        drive.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER)) {
        return result;
    }
    VirtualArrayFactory factory;
    const Common::shared_ptr<VirtualArray> plan = factory.getVirtualArray(array.GetSharedPtr());
    plan->removeLogicalDrive(drive.getDriveNumber());
    const Core::OperationReturn committed = plan->commit(false);
    factory.releaseVirtualArray(plan);
    return committed;
}

}  // namespace

WriteDeleteLogicalDrive::WriteDeleteLogicalDrive()
    : WriteOperation(Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_DELETE_LOGICAL_DRIVE, newFilter<FilterDeleteableLogicalDrive>)
{
}

Core::OperationReturn WriteDeleteLogicalDrive::visit(Schema::LogicalDrive& drive)
{
    if (const auto unread = unreadConfiguration(drive.GetSharedPtr())) {
        return *unread;
    }
    Core::OperationReturn result;
    const DevicePtr self = drive.GetSharedPtr();
    const DevicePtr controller = findOwningController(self);
    const bool predictiveSpareRebuild =
        controller && controller->HasPrivateAttributeAndIs(ControllerNames::ATTR_NAME_PREDICTIVE_SPARE_REBUILD,
                                                           ControllerNames::ATTR_VALUE_PREDICTIVE_SPARE_REBUILD_ENABLED);
    const Devices controllerDrives = logicalDrivesBelow(controller);
    auto* array = dynamic_cast<Schema::Array*>(arrayOf(self).get());
    bool forced = true;
    if (!cacheDestroyFlag(*this, forced)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, DriveNames::ATTR_NAME_CACHE_DESTROY_TYPE, result);
        return result;
    }
    if (array == nullptr) {
        return Core::OperationReturn(Common::string(Status::ATTR_VALUE_STATUS_FAILURE));
    }
    // The controller's last logical drive: its settings go back to their defaults before it
    // goes, and a reset that fails deletes nothing. The tree's count alone does not decide
    // that the controller is left empty; its own identify reply must agree.
    TOLKDevice& channel = drive;
    if (controllerDrives.size() == 1 && controllerHoldsOnly(channel, 1, result)) {
        result = restoreDefaultControllerSettings(controller);
    }
    if (!result.IsSuccess()) {
        return result;
    }
    result = Schema::LogicalDrive::deleteLogicalDrives(drive, forced, false);
    if (!result.IsSuccess()) {
        return result;
    }
    // The array's map loses the drive once the controller has deleted it, so that a failed
    // deletion leaves the model as the controller still is.
    array->removeLogicalDrive(drive.getDriveNumber());
    result = closeGap(*array, drive, result);
    if (!hasLogicalDrives(*array) ||
        sparesStillServe(*array, drive.GetValueFor(DriveNames::ATTR_NAME_DRIVE_NUMBER), predictiveSpareRebuild)) {
        return result;
    }
    releaseSpares(*array);
    return result;
}

Common::shared_ptr<Core::Capability> WriteDeleteLogicalDrive::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Capability> root(new Core::Capability);
    if (!device ||
        !isOneOf(*device, DriveNames::ATTR_NAME_CACHING_ASSOCIATION, DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_PRIMARY_LUN,
                 DriveNames::ATTR_VALUE_CACHING_ASSOCIATION_CACHE_LUN) ||
        !isOneOf(*device, DriveNames::ATTR_NAME_CACHE_WRITE_POLICY, DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKSAFE,
                 DriveNames::ATTR_VALUE_CACHE_WRITE_POLICY_WRITEBACKUNSAFE)) {
        return root;
    }
    const Common::shared_ptr<Core::Capability> destroyType = CacheOperations::stringClass(
        DriveNames::ATTR_NAME_CACHE_DESTROY_TYPE, Interface::MAVEMod::Capability::ATTR_VALUE_INSTANCE_RANGE_CLOSED);
    CacheOperations::addInstance(destroyType, DriveNames::ATTR_VALUE_CACHE_DESTROY_TYPE_FORCED, false, false);
    CacheOperations::addInstance(destroyType, DriveNames::ATTR_VALUE_CACHE_DESTROY_TYPE_SAFE, false, false);
    root->PublishCapability(destroyType);
    return root;
}

}  // namespace Operations
