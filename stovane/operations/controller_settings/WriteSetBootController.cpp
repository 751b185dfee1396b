#include "operations/controller_settings/WriteSetBootController.h"

#include <cstdint>

#include "common/BootUtils.h"
#include "common/NumberParsing.h"
#include "common/SystemEV.h"
#include "core/FilterReturn.h"
#include "interface/BootSettingNames.h"
#include "interface/ConfigModNames.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Result = Interface::MAVEMod::OperationReturn;
using Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE;

constexpr char BOOT_CONTROLLER_ORDER[] = "TQHORD";

// How the boot controller order names a controller.
struct RecordKey {
    std::uint8_t slot;
    std::uint32_t subsystemId;
};

RecordKey keyOf(const Core::Device& controller)
{
    const auto slot = Common::toNumber<unsigned int>(controller.GetValueFor(Controller::ATTR_NAME_SLOT));
    return {static_cast<std::uint8_t>(slot & 0xFF),
            Common::toNumber<unsigned int>(controller.GetValueFor(Controller::ATTR_NAME_SUBSYSTEM_ID))};
}

bool orderExists()
{
    std::uint8_t probe = 0;
    std::uint32_t length = sizeof probe;
    return Common::readEV(BOOT_CONTROLLER_ORDER, &probe, &length);
}

Core::OperationReturn withStatus(const char* status)
{
    return Core::OperationReturn(Common::string(status));
}

class WriteSetBootControllerFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!Common::isEVAccessSupported()) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
            return result;
        }
        if (device->HasAttribute(Controller::ATTR_NAME_LOCATION) &&
            !device->HasAttributeAndIs(Controller::ATTR_NAME_LOCATION, Controller::ATTR_VALUE_LOCATION_LOCAL)) {
            result.SetUnavailable(ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return result;
        }
        if (!device->HasAttribute(Controller::ATTR_NAME_SLOT) ||
            device->HasAttributeAndIs(Controller::ATTR_NAME_SLOT, Controller::ATTR_VALUE_SLOT_UNKNOWN)) {
            result.SetUnavailable(ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return result;
        }
        if (!orderExists()) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_EV_NOT_FOUND);
        }
        return result;
    }
};

}  // namespace

WriteSetBootController::WriteSetBootController()
    : WriteOperation(Interface::ConfigMod::ArrayController::OPERATION_WRITE_SET_BOOT_CONTROLLER, newFilter<WriteSetBootControllerFilter>)
{
}

// A controller without a record gets one in the order's first free place; a full order takes
// none, and the operation ends without touching the variable.
Core::OperationReturn WriteSetBootController::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result = withStatus(Result::ATTR_VALUE_STATUS_FAILURE);
    if (!Common::isEVAccessSupported()) {
        return result;
    }
    if (!controller.HasAttribute(Controller::ATTR_NAME_SLOT)) {
        return withStatus(Result::ATTR_VALUE_STATUS_NOT_SUPPORTED);
    }
    if (controller.HasAttributeAndIs(Controller::ATTR_NAME_SLOT, Controller::ATTR_VALUE_SLOT_UNKNOWN)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Controller::ATTR_NAME_SLOT, result);
        return result;
    }
    const RecordKey key = keyOf(controller);
    if (Common::BootUtils::findRecord(key.slot, key.subsystemId) < 0) {
        if (!controller.HasAttribute(Controller::ATTR_NAME_PCI_BUS) || !controller.HasAttribute(Controller::ATTR_NAME_PCI_FUNCTION)) {
            return withStatus(ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
        }
        Common::BootUtils::addRecord(key.subsystemId, key.slot,
                                     Common::toNumber<unsigned char>(controller.GetValueFor(Controller::ATTR_NAME_PCI_BUS)),
                                     Common::toNumber<unsigned char>(controller.GetValueFor(Controller::ATTR_NAME_PCI_FUNCTION)));
        if (Common::BootUtils::findRecord(key.slot, key.subsystemId) < 0) {
            return withStatus(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_ADD_FAILED);
        }
    }
    if (!Common::BootUtils::moveRecordToFirst(key.slot, key.subsystemId)) {
        return withStatus(Reason::ATTR_VALUE_UNAVAILABLE_REASON_CONTROLLER_SET_FAILED);
    }
    return withStatus(Result::ATTR_VALUE_STATUS_SUCCESS);
}

}  // namespace Operations
