#include "diagnostics/DriveMapControllerFilters.h"

#include "core/DeviceFinder.h"
#include "interface/DiagnosticRecordNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/ArrayController.h"

namespace Diagnostics {

namespace {

namespace Reason = Interface::StorageMod::UnavailableOperationReason;

using ControllerQuestion = std::uint8_t (Schema::ArrayController::*)() const;

const Schema::ArrayController* firstControllerAtOrBelow(const Common::shared_ptr<Core::Device>& device)
{
    if (!device) {
        return nullptr;
    }
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                        Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER));
    const Common::shared_ptr<Core::Device> found = finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
    return dynamic_cast<const Schema::ArrayController*>(found.get());
}

Core::FilterReturn askController(const Common::shared_ptr<Core::Device>& device, ControllerQuestion question,
                                 const char* reason)
{
    Core::FilterReturn result;
    const Schema::ArrayController* controller = firstControllerAtOrBelow(device);
    if (controller == nullptr || (controller->*question)() == 0) {
        result.SetUnavailable(reason);
    }
    return result;
}

} // namespace

Core::FilterReturn FilterSmallDrivemapController::Apply(const Common::shared_ptr<Core::Device>& device)
{
    return askController(device, &Schema::ArrayController::isSmallDriveMapController,
                         Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_A_SMALL_DRIVEMAP_CONTROLLER);
}

Core::FilterReturn FilterExtendedDrivemapController::Apply(const Common::shared_ptr<Core::Device>& device)
{
    return askController(device, &Schema::ArrayController::isExtendedDriveMapSupported,
                         Reason::ATTR_VALUE_UNAVAILABLE_REASON_EXTENDED_DRIVEMAP_NOT_SUPPORTED);
}

} // namespace Diagnostics
