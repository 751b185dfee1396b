#include "operations/control/WriteSetPMSState.h"

#include "commands/ControllerCommand.h"
#include "commands/TolkTraits.h"
#include "core/FilterReturn.h"
#include "interface/DiagnosticModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "operations/control/PerformanceMonitoringAvailability.h"
#include "operations/framework/ChoiceCapability.h"
#include "operations/framework/OperationFramework.h"

namespace Operations {

namespace {

namespace Names = Interface::DiagnosticMod::ArrayController;
namespace Controller = Interface::StorageMod::ArrayController;
namespace Result = Interface::MAVEMod::OperationReturn;

using StartMonitoring = NoTransferControllerCommand<StartControllerPerformanceMonitoringTrait>;
using StopMonitoring = NoTransferControllerCommand<StopControllerPerformanceMonitoringTrait>;

// The firmware families that monitor their performance.
constexpr const char* MONITORING_FAMILIES[] = {
    Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_OSKELVARN, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_PLOVRIN,
    Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_WALDRIMONT, Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_SAS,
    Controller::ATTR_VALUE_CONTROLLER_FIRMWARE_FAMILY_FESKAR};

// A start refused as an illegal request with this additional sense code: already monitoring.
constexpr char ILLEGAL_REQUEST_SENSE_KEY[] = "5";
constexpr char ALREADY_ENABLED_ASC[] = "32";

bool monitoringFamily(const Core::Device& controller)
{
    for (const char* family : MONITORING_FAMILIES) {
        if (controller.HasPrivateAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_FIRMWARE_FAMILY, family))
            return true;
    }
    return false;
}

class WriteSetPMSStateFilter : public Core::Filter {
public:
    Core::FilterReturn Apply(const Common::shared_ptr<Core::Device>& device) override
    {
        Core::FilterReturn result;
        if (!device || !monitoringFamily(*device)) {
            result.SetUnavailable(Interface::MAVEMod::UnavailableOperationReason::ATTR_VALUE_UNAVAILABLE_REASON_NOT_APPLICABLE);
            return result;
        }
        performanceMonitoringApplies(device, result);
        return result;
    }
};

const char* startFailureReason(const Core::OperationReturn& result)
{
    if (result.HasAttribute(Result::ATTR_NAME_SCSI_STATUS) &&
        result.HasAttributeAndIs(Result::ATTR_NAME_SCSI_SENSE_KEY, ILLEGAL_REQUEST_SENSE_KEY) &&
        result.HasAttributeAndIs(Result::ATTR_NAME_SCSI_ASC, ALREADY_ENABLED_ASC))
        return Names::ATTR_VALUE_OPERATION_FAILURE_REASON_PMS_ALREADY_ENABLED;
    return Result::ATTR_VALUE_STATUS_NOT_SUPPORTED;
}

} // namespace

WriteSetPMSState::WriteSetPMSState()
    : WriteOperation(Names::OPERATION_WRITE_SET_PMS_STATE, newFilter<WriteSetPMSStateFilter>)
{
}

Common::shared_ptr<Core::Capability> WriteSetPMSState::GetCapability(const Common::shared_ptr<Core::Device>&)
{
    return capabilityRoot({closedChoiceClass(Names::ATTR_NAME_PMS_STATE, {{Names::ATTR_VALUE_PMS_STATE_ENABLED, false, false},
                                                                         {Names::ATTR_VALUE_PMS_STATE_DISABLED, false, false}})});
}

Core::OperationReturn WriteSetPMSState::visit(Schema::ArrayController& controller)
{
    Core::OperationReturn result{Common::string(Result::ATTR_VALUE_STATUS_SUCCESS)};
    if (!HasArgument(Names::ATTR_NAME_PMS_STATE)) {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_MISSING, Names::ATTR_NAME_PMS_STATE, result);
        return result;
    }
    const Common::string state = GetArgumentValueFor(Names::ATTR_NAME_PMS_STATE);
    if (state == Names::ATTR_VALUE_PMS_STATE_ENABLED) {
        StartMonitoring start;
        executeCommand(start, controller, result);
        if (!result.IsSuccess())
            result.PublishAttribute(Core::Attribute(Common::string(Result::ATTR_NAME_OPERATION_FAILURE_REASON),
                                                    Core::AttributeValue(startFailureReason(result))));
    } else if (state == Names::ATTR_VALUE_PMS_STATE_DISABLED) {
        StopMonitoring stop;
        executeCommand(stop, controller, result);
    } else {
        publishArgumentStatus(Result::ATTR_VALUE_STATUS_ARGUMENT_INVALID, Names::ATTR_NAME_PMS_STATE, result);
    }
    return result;
}

} // namespace Operations
