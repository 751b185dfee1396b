#include "operations/controller_info/HostModeControllerFilter.h"

#include <cstdlib>

#include "core/Device.h"
#include "interface/ControllerReadNames.h"
#include "operations/controller_info/RaidLevelCapabilities.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Names = Interface::StorageMod::ArrayController;
namespace System = Interface::StorageMod::StorageSystem;

constexpr float TRIVANE_EL_HOST_MODE_FIRMWARE = 2.15F;

bool takesHostModes(const Common::shared_ptr<Core::Device>& device)
{
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(device);
    const Common::shared_ptr<Core::Device> controller = findArrayControllerOf(device);
    if (!owner || !controller || !owner->HasAttribute(System::ATTR_NAME_STORAGE_SYSTEM_NAME) ||
        !controller->HasAttribute(Names::ATTR_NAME_FIRMWARE_VERSION) || !controller->HasAttribute(Names::ATTR_NAME_CONTROLLER_NAME))
        return false;
    const Common::string name = controller->GetValueFor(Names::ATTR_NAME_CONTROLLER_NAME);
    if (name == Names::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS ||
        owner->HasAttributeAndIs(System::ATTR_NAME_STORAGE_SYSTEM_NAME, System::ATTR_VALUE_STORAGE_SYSTEM_NAME_ORAM_TALVEN))
        return true;
    const float firmware = std::strtof(controller->GetValueFor(Names::ATTR_NAME_FIRMWARE_VERSION).c_str(), nullptr);
    return name == Names::ATTR_VALUE_CONTROLLER_NAME_TRIVANE_EL && firmware >= TRIVANE_EL_HOST_MODE_FIRMWARE;
}

} // namespace

Core::FilterReturn FilterIsHostModeController::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn answer;
    if (!takesHostModes(device))
        answer.SetUnavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_HOST_MODES_NOT_SUPPORTED);
    return answer;
}

} // namespace Operations
