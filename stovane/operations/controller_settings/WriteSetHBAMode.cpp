/*
 * Switches the host-bus-adapter mode bits in a controller's parameter record and offers the two
 * modes as choices. The visit hands its result object to applyHBAMode, which checks the argument
 * and leaves the read, the change and the write to rewriteControllerRecord, supplying only the
 * edit. The filter and GetCapability share the supportsHBAMode test but apply it to different
 * devices: the filter to a controller it searches for, GetCapability to the device it is given.
 */
#include "operations/controller_settings/WriteSetHBAMode.h"

#include <cstddef>
#include <cstdint>

#include "payload_layouts/ControllerLayouts.h"
#include "commands/TolkTraits.h"
#include "core/FilterReturn.h"
#include "interface/ConfigModUnavailableReasons.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/controller_settings/ControllerRecordRewrite.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/DeviceSearches.h"

namespace Operations {

namespace {

namespace Controller = Interface::StorageMod::ArrayController;
namespace Reason = Interface::ConfigMod::UnavailableOperationReason;
namespace Status = Interface::MAVEMod::OperationReturn;

// The operation's name; no other part of the program names it.
constexpr const char OPERATION_NAME[] = "OPERATION_WRITE_SET_HBA_MODE";
// bNVRAMFlags: both bits set while the controller runs as a host bus adapter.
constexpr std::size_t NVRAM_FLAGS = offsetof(CONTROLLER_PARAMETERS, bNVRAMFlags);
// Bits 2 and 3, which are set and cleared together; the other six bits of the byte belong to other
// settings and must be kept.
constexpr std::uint8_t HBA_MODE_BITS = 0x0C;

bool supportsHBAMode(const Core::Device& controller)
{
    return controller.HasAttributeAndIs(Controller::ATTR_NAME_HBA_MODE_SUPPORTED, Controller::ATTR_VALUE_HBA_MODE_SUPPORTED_TRUE);
}

// The first array controller at or below the device's owning controller decides.
class WriteSetHBAModeFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        const DevicePtr controller =
            findFirstBelow(findOwningController(device), {isArrayController()});
        // A search that finds no controller gives the same reason as a controller without support.
        if (!controller || !supportsHBAMode(*controller)) {
            result.SetUnavailable(Reason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_SUPPORTED);
        }
        return result;
    }
};

}  // namespace

Core::OperationReturn WriteSetHBAMode::visit(Schema::ArrayController& controller)
{
    // The result starts as success and is handed on by reference, so a refused argument is
    // recorded in the same object that is returned.
    Core::OperationReturn result{Common::string(Status::ATTR_VALUE_STATUS_SUCCESS)};
    applyHBAMode(result, controller);
    return result;
}

void WriteSetHBAMode::applyHBAMode(Core::OperationReturn& result, TOLKDevice& controller)
{
    if (!HasArgument(Controller::ATTR_NAME_HBA_MODE)) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Controller::ATTR_NAME_HBA_MODE, result);
        return;
    }
    const Common::string mode = GetArgumentValueFor(Controller::ATTR_NAME_HBA_MODE);
    // The mode must match one of the two names; the check below refuses anything else, so the edit
    // further down can rely on a plain flag.
    const bool enable = mode == Controller::ATTR_VALUE_HBA_MODE_ENABLE;
    if (!enable && mode != Controller::ATTR_VALUE_HBA_MODE_DISABLE) {
        publishArgumentStatus(Status::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Controller::ATTR_NAME_HBA_MODE, result);
        return;
    }
    // The edit runs on the record buffer and touches one byte. Enabling turns 0x41 into 0x4D and
    // disabling turns 0x4D back into 0x41. A byte with just one of the mode bits set, such as
    // 0x44, becomes 0x4C or 0x40, so the pair always ends up equal.
    rewriteControllerRecord<SenseControllerParametersTrait, SetControllerParametersTrait>(
        controller, result, [enable](CommandBuffer& record) {
            std::uint8_t& flags = record.at(NVRAM_FLAGS);
            flags = enable ? static_cast<std::uint8_t>(flags | HBA_MODE_BITS) : static_cast<std::uint8_t>(flags & ~HBA_MODE_BITS);
        });
}

Common::shared_ptr<Core::Capability> WriteSetHBAMode::GetCapability(const Common::shared_ptr<Core::Device>& device)
{
    // The null test has to come first, since supportsHBAMode takes a reference.
    if (!device || !supportsHBAMode(*device)) {
        return capabilityRoot({});
    }
    // The current mode comes from the attribute that reports the state, while the choices carry
    // the values of the argument that applyHBAMode reads. Without the attribute, disable is marked
    // as current.
    const bool enabled = device->HasAttributeAndIs(Controller::ATTR_NAME_HBA_MODE_ENABLED, Controller::ATTR_VALUE_HBA_MODE_ENABLED_TRUE);
    return capabilityRoot({closedChoiceClass(Controller::ATTR_NAME_HBA_MODE,
                                             {{Common::string(Controller::ATTR_VALUE_HBA_MODE_ENABLE), false, enabled},
                                              {Common::string(Controller::ATTR_VALUE_HBA_MODE_DISABLE), true, !enabled}})});
}

WriteSetHBAMode::WriteSetHBAMode() : WriteOperation(OPERATION_NAME, newFilter<WriteSetHBAModeFilter>) {}

}  // namespace Operations
