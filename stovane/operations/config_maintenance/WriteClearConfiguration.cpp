#include "operations/config_maintenance/WriteClearConfiguration.h"

#include "core/FilterReturn.h"
#include "interface/ConfigMaintenanceNames.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/config_maintenance/RestoreDefaultControllerSettings.h"
#include "operations/framework/ConfigurationReadState.h"
#include "operations/framework/ConfiguredControllerFilter.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"
#include "schema/Array.h"
#include "schema/LogicalDrive.h"

namespace Operations {

namespace {

namespace ControllerNames = Interface::StorageMod::ArrayController;
namespace Reasons = Interface::ConfigMod::UnavailableOperationReason;

class DeleteableConfigurationFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& controller) override
    {
        Core::FilterReturn result;
        if (!controller) {
            result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return result;
        }
        if (controller->HasAttributeAndIs(ControllerNames::ATTR_NAME_LOCATION, ControllerNames::ATTR_VALUE_LOCATION_REMOTE)) {
            result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return result;
        }
        // The shared filters' answers are taken over whole.
        result = FilterConfiguredController().Apply(controller);
        if (!result.m_available) {
            return result;
        }
        result = FilterControllerStatusHBAMode().Apply(controller);
        if (!result.m_available) {
            return result;
        }
        if (!noneInUseByOS(logicalDrivesBelow(controller))) {
            result.SetUnavailable(Reasons::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ALL_LOGICAL_DRIVES_DELETEABLE);
        }
        return result;
    }
};

}  // namespace

WriteClearConfiguration::WriteClearConfiguration()
    : WriteOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_CLEAR_CONFIGURATION, newFilter<DeleteableConfigurationFilter>)
{
}

Core::OperationReturn WriteClearConfiguration::visit(Schema::StorageSystem& storageSystem)
{
    return clear(storageSystem);
}

Core::OperationReturn WriteClearConfiguration::visit(Schema::ArrayController& controller)
{
    return clear(controller);
}

Core::OperationReturn WriteClearConfiguration::clear(Core::Device& controller)
{
    if (const auto unread = unreadConfiguration(controller.GetSharedPtr())) {
        return *unread;
    }
    const DevicePtr self = controller.GetSharedPtr();
    // The settings go back to their defaults before anything is deleted: a settings
    // operation that fails leaves the whole configuration in place.
    Core::OperationReturn result = restoreDefaultControllerSettings(self);
    if (!result.IsSuccess()) {
        return result;
    }
    result = Schema::LogicalDrive::deleteLogicalDrives(controller, true, false);
    if (!result.IsSuccess()) {
        return result;
    }
    for (const DevicePtr& array : arraysBelow(self)) {
        if (auto* marked = dynamic_cast<Schema::Array*>(array.get())) {
            marked->setMarkedForDeletion(true);
        }
    }
    return result;
}

}  // namespace Operations
