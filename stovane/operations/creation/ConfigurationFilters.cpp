#include "operations/creation/ConfigurationFilters.h"

#include "interface/ConfigModUnavailableReasons.h"
#include "interface/StorageModNames.h"
#include "operations/creation/FilterCreateLogicalDrive.h"
#include "operations/creation/WriteCreateArray.h"
#include "operations/framework/DeviceSearches.h"
#include "operations/framework/OperationFramework.h"
#include "operations/framework/SharedFilters.h"

namespace Operations {

namespace Controller = Interface::StorageMod::ArrayController;

Core::FilterReturn FilterConfigureUnusedSpace::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result =
        unavailable(Interface::ConfigMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_SPACE_FOR_CREATION_NOT_AVAILABLE);
    for (const Common::shared_ptr<Core::Device>& array : arraysBelow(device)) {
        FilterCreateLogicalDrive createable;
        if (applySharedFilter(createable, array, result)) {
            break;
        }
    }
    return result;
}

Core::FilterReturn FilterConfigureUnassignedPhysicalDrive::Apply(const Common::shared_ptr<Core::Device>& device)
{
    if (!device || device->HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_REMOTE)) {
        return notApplicable();
    }
    return FilterCreateArray().Apply(findOwningController(device));
}

}  // namespace Operations
