#include <cstdint>
#include <string>

#include "cli/facade/CMFacade.h"
#include "cli/facade/DeviceQueries.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/ErrorReporter.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/DriveReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
namespace Volume = Interface::StorageMod::LogicalDrive;

constexpr const char INVALID_CACHE_SETTING[] = "Invalid cache setting specified.";
constexpr const char CACHED_BY_SOLID_STATE[] =
    "Cannot enable/disable caching on a logical drive that is \"vantis cached\"";
constexpr std::int32_t CACHING_ERROR_CODE = 1;
constexpr const char* ACCELERATOR_OPERATION =
    Interface::ConfigMod::ArrayController::OPERATION_WRITE_MANAGE_ARRAY_ACCELERATOR;

// The accelerator setting a value names: on adds the drive to the accelerated set, off takes
// it out. No action for any other value.
Core::DeviceOperation::EnAction acceleratorAction(const std::string& value, bool& known)
{
    known = value == "enable" || value == "disable";
    return value == "enable" ? Core::DeviceOperation::ACTION_ADD : Core::DeviceOperation::ACTION_REMOVE;
}

// The controller holds the accelerator; one inside a storage system is set through it.
DevicePtr acceleratorOwner(const DevicePtr& logicalDrive)
{
    const DevicePtr controller = CMFacade().getController(logicalDrive);
    if (Facade::DeviceQueries::parentIsOfType(controller,
                                      Interface::StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM)) {
        return controller->GetParent();
    }
    return controller;
}

bool takesPartInSolidStateCaching(const DevicePtr& logicalDrive)
{
    return Facade::DeviceQueries::hasAttribute(logicalDrive, Volume::ATTR_NAME_CACHING_ASSOCIATION) &&
           !Facade::DeviceQueries::hasValue(logicalDrive, Volume::ATTR_NAME_CACHING_ASSOCIATION,
                                    Common::string(Volume::ATTR_VALUE_CACHING_ASSOCIATION_NONE));
}

bool canSetAccelerator(const DevicePtr& owner, const DevicePtr& logicalDrive)
{
    return owner && owner->HasOperation(Common::string(ACCELERATOR_OPERATION)) &&
           logicalDrive->HasOperation(Common::string(Volume::OPERATION_READ_LOGICAL_DRIVE_INFO)) &&
           Facade::DeviceQueries::hasAttribute(logicalDrive, Volume::ATTR_NAME_DRIVE_NUMBER);
}

} // namespace

void StorageUTILS::modifyCaching(const Common::shared_ptr<Core::Device>& logicalDrive, const std::string& value)
{
    bool known = false;
    const Core::DeviceOperation::EnAction action = acceleratorAction(value, known);
    if (!known) {
        CError::reportError(INVALID_CACHE_SETTING, "", CACHING_ERROR_CODE);
        return;
    }
    const DevicePtr owner = acceleratorOwner(logicalDrive);
    if (takesPartInSolidStateCaching(logicalDrive)) {
        CError::reportError(CACHED_BY_SOLID_STATE, "", CACHING_ERROR_CODE);
        return;
    }
    if (!canSetAccelerator(owner, logicalDrive)) {
        CError::reportUnsupportedOperation(owner, ACCELERATOR_OPERATION);
        return;
    }
    if (m_syntaxError) {
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation =
        owner->GetOperation(Common::string(ACCELERATOR_OPERATION));
    operation->SetArgument(Core::DeviceOperation::Argument(
        action, Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID,
                                Core::AttributeValue(Facade::DeviceQueries::valueOf(
                                    logicalDrive, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID)))));
    m_facade.checkOperationReturn(owner->PerformOperation(operation));
}
