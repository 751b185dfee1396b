#include "operations/framework/ConfiguredControllerFilter.h"

#include <cstdint>

#include "common/NumberParsing.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

namespace Operations {

namespace {

namespace DeviceNames = Interface::MAVEMod::Device;
namespace DriveNames = Interface::StorageMod::PhysicalDrive;
namespace ReasonNames = Interface::MAVEMod::UnavailableOperationReason;
namespace StorageReasons = Interface::StorageMod::UnavailableOperationReason;
namespace SystemNames = Interface::StorageMod::StorageSystem;

bool reportsLogicalDrives(const Core::Device& controller)
{
    if (!controller.HasAttribute(SystemNames::ATTR_NAME_LOGICAL_DRIVE_COUNT)) {
        return false;
    }
    return Common::toNumber<std::uint32_t>(controller.GetValueFor(SystemNames::ATTR_NAME_LOGICAL_DRIVE_COUNT)) != 0;
}

bool hasGoodPhysicalDrive(const Common::shared_ptr<Core::Device>& controller)
{
    Core::DeviceFinder finder(controller);
    finder.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_TYPE, Core::AttributeValue(DriveNames::ATTR_VALUE_TYPE_PHYSICAL_DRIVE)));
    finder.AddCriterion(Core::Attribute(DriveNames::ATTR_NAME_STATUS, Core::AttributeValue(DriveNames::ATTR_VALUE_STATUS_OK)));
    return static_cast<bool>(finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN));
}

}  // namespace

Core::FilterReturn FilterConfiguredController::Apply(const Common::shared_ptr<Core::Device>& device)
{
    Core::FilterReturn result;
    result.SetUnavailable(StorageReasons::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_NOT_CONFIGURED);
    const Common::shared_ptr<Core::Device> controller = device ? Schema::findOwningController(device) : device;
    if (!controller || !reportsLogicalDrives(*controller) || !hasGoodPhysicalDrive(controller)) {
        return result;
    }
    result.m_available = true;
    result.UnpublishAttribute(ReasonNames::ATTR_NAME_UNAVAILABLE_REASON);
    return result;
}

}  // namespace Operations
