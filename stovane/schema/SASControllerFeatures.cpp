#include "schema/SASControllerFeatures.h"

#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"

namespace Schema {

namespace {

const ArrayController* controllerAtOrAbove(Common::shared_ptr<Core::Device> device)
{
    for (; device; device = device->GetParent()) {
        if (const auto* controller = dynamic_cast<const ArrayController*>(device.get())) {
            return controller;
        }
    }
    return nullptr;
}

Common::shared_ptr<Core::Device> controllerBelow(const Common::shared_ptr<Core::Device>& device)
{
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

}  // namespace

bool hasSASControllerFeatures(const Common::shared_ptr<Core::Device>& device)
{
    if (!device) {
        return false;
    }
    const ArrayController* controller = controllerAtOrAbove(device);
    Common::shared_ptr<Core::Device> below;
    if (controller == nullptr) {
        below = controllerBelow(device);
        controller = dynamic_cast<const ArrayController*>(below.get());
    }
    return controller != nullptr && controller->isSASController() != 0;
}

}  // namespace Schema
