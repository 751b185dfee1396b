#include "operations/controller_settings/ControllerSettingFilters.h"

#include "interface/StorageModNames.h"

namespace Operations {

bool isStandbyOfRedundantPair(const Core::Device& controller)
{
    namespace Controller = Interface::StorageMod::ArrayController;
    if (!controller.HasAttribute(Controller::ATTR_NAME_REDUNDANT_STATE)) {
        return false;
    }
    const Common::string state = controller.GetValueFor(Controller::ATTR_NAME_REDUNDANT_STATE);
    return state != Controller::ATTR_VALUE_REDUNDANT_STATE_ACTIVE && state != Controller::ATTR_VALUE_REDUNDANT_STATE_PRIMARY;
}

}  // namespace Operations
