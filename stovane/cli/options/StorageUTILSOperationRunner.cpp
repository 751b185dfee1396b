#include "cli/options/StorageUTILS.h"

#include "cli/facade/DeviceQueries.h"
#include "cli/output/ErrorReporter.h"
#include "core/AttributeValue.h"
#include "core/Device.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"

namespace {

constexpr const char DEFAULT_VALUE[] = "default";

// The device that carries a setting of the target: a controller of a storage system hands
// its settings to the storage system, except the disable of the other controller, which
// concerns the controller itself.
Common::shared_ptr<Core::Device> workingDevice(const Common::shared_ptr<Core::Device>& target,
                                               const std::string& operationName)
{
    namespace StorageMod = Interface::StorageMod;
    if (operationName == Interface::ConfigMod::ArrayController::OPERATION_WRITE_DISABLE_OTHER_CONTROLLER ||
        !Facade::DeviceQueries::parentIsOfType(target, StorageMod::StorageSystem::ATTR_VALUE_TYPE_STORAGE_SYSTEM) ||
        !Facade::DeviceQueries::isOfType(target, StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        return target;
    }
    return target->GetParent();
}

} // namespace

void StorageUTILS::modifyAttributeParameter(const std::string& parameterName, const std::string& attributeName,
                                            const std::string& operationName, const std::string& deviceType,
                                            const std::string& message)
{
    const std::string value = CLI_HELPERS::takeParameterValue(m_parameters, parameterName, "");
    bool failed = false;
    reportSyntaxErrorOnce(failed);
    requireTargetType(failed, deviceType, message);
    if (failed) {
        return;
    }
    performOperationOnTargets(operationName, {{attributeName, value}});
}

void StorageUTILS::performOperationOnTargets(const std::string& operationName, const CMFacade::ParameterPairs& options)
{
    if (CError::m_nErrorCode != 0) {
        return;
    }
    const CMFacade facade;
    const Common::string name(operationName.c_str());
    for (const TargetEntry& entry : m_targetDevices) {
        const Common::shared_ptr<Core::Device> device = workingDevice(entry.device, operationName);
        // Each device starts from the caller's values: the check rewrites them in place.
        CMFacade::ParameterPairs working = options;
        if (facade.processOperationOptions(device, operationName, working)) {
            const Common::shared_ptr<Core::DeviceOperation> operation = device->GetOperation(name);
            for (const auto& [attribute, value] : working) {
                if (value == DEFAULT_VALUE) {
                    continue;
                }
                operation->SetArgument(Core::DeviceOperation::Argument(
                    Core::DeviceOperation::ACTION_SET,
                    Core::Attribute(attribute.c_str(), Core::AttributeValue(Common::string(value.c_str())))));
            }
            facade.checkOperationReturn(device->PerformOperation(operation));
            operation->ClearArguments();
        }
        if (CError::m_nErrorCode != 0) {
            return;
        }
    }
}
