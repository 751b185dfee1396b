#include "operations/framework/ConfiguredControllerFilter.h"

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace Drive = Interface::StorageMod::PhysicalDrive;

bool reportsLogicalDrives(const Core::Device& controller)
{
    const char* count = Interface::StorageMod::StorageSystem::ATTR_NAME_LOGICAL_DRIVE_COUNT;
    return controller.HasAttribute(count) && Common::toNumber<unsigned int>(controller.GetValueFor(count)) != 0;
}

bool hasHealthyPhysicalDrive(const Common::shared_ptr<Core::Device>& controller)
{
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Core::Attribute(Common::string(Interface::MAVEMod::Device::ATTR_NAME_TYPE),
                                        Core::AttributeValue(Drive::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)));
    finder.AddCriterion(Core::Attribute(Common::string(Drive::ATTR_NAME_STATUS), Core::AttributeValue(Drive::ATTR_VALUE_STATUS_OK)));
    return static_cast<bool>(finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN));
}

}  // namespace

Core::FilterReturn FilterConfiguredController::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    result.SetUnavailable(Interface::StorageMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
    const Common::shared_ptr<Core::Device> owner = Schema::findOwningController(device);
    if (!owner || !reportsLogicalDrives(*owner) || !hasHealthyPhysicalDrive(owner)) {
        return result;
    }
    return Core::FilterReturn();
}

}  // namespace Operations
