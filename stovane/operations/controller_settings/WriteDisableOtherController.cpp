#include "operations/controller_settings/WriteDisableOtherController.h"

#include <charconv>

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/ControllerSettingFilters.h"
#include "operations/framework/ControllerStateFilters.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace System = Interface::StorageMod::StorageSystem;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;

// The firmware levels from which the known models can disable their partner.
constexpr float TRIVANE_EL_LEVEL = 4.42f;
constexpr float ORAM_TALVEN_LEVEL = 4.86f;

// The leading decimal number of a firmware version text; 0 when it begins with none.
float firmwareLevel(const Common::string& version)
{
    float level = 0;
    const char* text = version.c_str();
    std::from_chars(text, text + version.size(), level, std::chars_format::fixed);
    return level;
}

bool isKnownModel(const Core::Device& controller, const Common::shared_ptr<Core::Device>& owner)
{
    if (!owner || !owner->HasAttribute(System::ATTR_NAME_STORAGE_SYSTEM_NAME) ||
        !controller.HasAttribute(Controller::ATTR_NAME_FIRMWARE_VERSION) ||
        !controller.HasAttribute(Controller::ATTR_NAME_CONTROLLER_NAME)) {
        return false;
    }
    const float level = firmwareLevel(controller.GetValueFor(Controller::ATTR_NAME_FIRMWARE_VERSION));
    return (controller.GetValueFor(Controller::ATTR_NAME_CONTROLLER_NAME) == Controller::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL &&
            level >= TRIVANE_EL_LEVEL) ||
           (owner->GetValueFor(System::ATTR_NAME_STORAGE_SYSTEM_NAME) == System::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN &&
            level >= ORAM_TALVEN_LEVEL);
}

bool canDisablePartner(const Common::shared_ptr<Core::Device>& controller)
{
    return controller->GetValueFor(Controller::ATTR_NAME_SUPPORTS_DISABLE_OTHER_CONTROLLER) ==
               Controller::ATTR_VALUE_SUPPORTS_DISABLE_OTHER_CONTROLLER_TRUE ||
           isKnownModel(*controller, findOwningController(controller));
}

class WriteDisableOtherControllerFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        FilterIsVirtualStateCacheEmpty virtualState;
        applySharedFilter(virtualState, device, result);
        // A controller in the server itself has no partner to disable, whatever else holds.
        if (device->GetValueFor(Controller::ATTR_NAME_LOCATION) == Controller::ATTR_VALUE_LOCATION_LOCAL) {
            result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        if (!result.m_available) {
            return result;
        }
        if (!device->HasAttribute(Controller::ATTR_NAME_REDUNDANT_STATE)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_ARRAY_CONTROLLER_NOT_REDUNDANT);
        } else if (isStandbyOfRedundantPair(*device)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_ACTIVE_OR_PRIMARY_ARRAY_CONTROLLER);
        } else if (!canDisablePartner(device)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_DISABLE_OTHER_NOT_SUPPORTED);
        }
        return result;
    }
};

}  // namespace

Core::OperationReturn WriteDisableOtherController::visit(Schema::ArrayController& controller)
{
    NoTransferControllerCommand<DisableOtherControllerTrait> command;
    sendThroughDevice(command, controller);
    return Core::OperationReturn();
}

WriteDisableOtherController::WriteDisableOtherController()
    : WriteOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_DISABLE_OTHER_CONTROLLER, newFilter<WriteDisableOtherControllerFilter>)
{
}

}  // namespace Operations
