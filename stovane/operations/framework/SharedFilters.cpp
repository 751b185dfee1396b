#include "operations/framework/SharedFilters.h"

#include <cstdlib>
#include <initializer_list>

#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/DevicePublishing.h"
#include "schema/OwningController.h"
#include "schema/SASControllerFeatures.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::StorageMod::UnavailableOperationReason;
namespace Storage = Interface::StorageMod::StorageSystem;

constexpr float TRIVANE_EL_HOST_MODE_FIRMWARE = 2.15F;

bool nameIsOneOf(const Core::Device& controller, std::initializer_list<const char*> names)
{
    const Common::string name = controller.GetValueFor(Controller::ATTR_NAME_CONTROLLER_NAME);
    for (const char* candidate : names) {
        if (name == candidate) {
            return true;
        }
    }
    return false;
}

// The first array controller at or below the owning controller of the device.
Common::shared_ptr<Core::Device> ownedController(const Common::shared_ptr<Core::Device>& device)
{
    return findFirstOfType(Schema::findOwningController(device), Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                           Core::DeviceFinder::DIRECTION_DOWN);
}

bool passesStatus(const Core::Device& controller)
{
    return controller.HasAttributeAndIs(Controller::ATTR_NAME_STATUS, Controller::ATTR_VALUE_STATUS_OK) ||
           controller.HasAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_STATE,
                                        Controller::ATTR_VALUE_CONTROLLER_STATE_CONTROLLER_NOT_PRESENT);
}

// A Bramolen SAS controller, an Oram Talven storage system, or a Trivane EL controller with
// firmware 2.15 or later; the storage system must carry its name and the controller its name
// and firmware version.
bool takesHostModes(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(device);
    const Common::shared_ptr<Core::Device> controller = ownedController(device);
    if (!owner || !controller || !owner->HasAttribute(Storage::ATTR_NAME_STORAGE_SYSTEM_NAME) ||
        !controller->HasAttribute(Controller::ATTR_NAME_FIRMWARE_VERSION) ||
        !controller->HasAttribute(Controller::ATTR_NAME_CONTROLLER_NAME)) {
        return false;
    }
    if (nameIsOneOf(*controller, {Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS}) ||
        owner->HasAttributeAndIs(Storage::ATTR_NAME_STORAGE_SYSTEM_NAME, Storage::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN)) {
        return true;
    }
    const float firmware = std::strtof(controller->GetValueFor(Controller::ATTR_NAME_FIRMWARE_VERSION).c_str(), nullptr);
    return nameIsOneOf(*controller, {Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL}) &&
           firmware >= TRIVANE_EL_HOST_MODE_FIRMWARE;
}

}  // namespace

Core::FilterReturn notApplicable()
{
    return unavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
}

Core::FilterReturn unavailable(const char* reason)
{
    Core::FilterReturn result;
    result.SetUnavailable(reason);
    return result;
}

bool isLocalController(const Core::Device& device)
{
    return device.HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_LOCAL);
}

Core::FilterReturn localControllerThen(const Common::shared_ptr<Core::Device>& device, Core::Filter& next)
{
    if (!device || !isLocalController(*device)) {
        return notApplicable();
    }
    return next.Apply(device);
}

Core::FilterReturn FilterSASControllerFeatures::Apply(const Common::shared_ptr<Core::Device>& device)
{
    if (Schema::hasSASControllerFeatures(device)) {
        return Core::FilterReturn();
    }
    return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SAS_FEATURES_NOT_SUPPORTED);
}

Core::FilterReturn FilterControllerStatus::Apply(const Common::shared_ptr<Core::Device>& device)
{
    const DeviceList controllers =
        findAllOfType(Schema::findOwningController(device), Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    if (controllers.empty()) {
        return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
    }
    for (const Common::shared_ptr<Core::Device>& controller : controllers) {
        if (!passesStatus(*controller)) {
            return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_STATUS_NOT_OK);
        }
    }
    return Core::FilterReturn();
}

Core::FilterReturn FilterIsSSP2Controller::Apply(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> controller = ownedController(device);
    if (!controller) {
        return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
    }
    if (!controller->HasAttribute(Controller::ATTR_NAME_CONTROLLER_NAME) ||
        nameIsOneOf(*controller, {Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_CL,
                                  Controller::ATTR_VALUE_CONTROLLER_NAME_MALVORTH,
                                  Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL,
                                  Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS})) {
        return Core::FilterReturn();
    }
    return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_SSP_NOT_SUPPORTED);
}

Core::FilterReturn FilterIsHostModeController::Apply(const Common::shared_ptr<Core::Device>& device)
{
    if (takesHostModes(device)) {
        return Core::FilterReturn();
    }
    return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_HOST_MODES_NOT_SUPPORTED);
}

Core::FilterReturn FilterControllerStatusHBAMode::Apply(const Common::shared_ptr<Core::Device>& device)
{
    const DeviceList controllers =
        findAllOfType(Schema::findOwningController(device), Controller::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    if (controllers.empty()) {
        return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_YET_DISCOVERED);
    }
    // Any array controller of the owning controller in HBA mode takes configuration away.
    for (const Common::shared_ptr<Core::Device>& controller : controllers) {
        if (controller->HasAttributeAndIs(Controller::ATTR_NAME_HBA_MODE_ENABLED,
                                          Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE)) {
            return unavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_IN_HBA_MODE);
        }
    }
    return Core::FilterReturn();
}

}  // namespace Operations
