#include <string>

#include "cli/facade/DeviceQueries.h"
#include "cli/options/OperationArguments.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "interface/StorageModNames.h"

namespace {

constexpr const char QUERY[] = "?";
constexpr std::int32_t SETTING_ERROR_CODE = 1;

// The private attribute's text; the empty text when it is missing or holds nothing.
std::string privateText(const Common::shared_ptr<Core::Device>& device, const char* name)
{
    return device->GetPrivateValue(name).toString().c_str();
}

// The firmware flags that allow the setting: the first must be present with its value, and
// the second, when there is one, must hold its value too.
bool firmwareSupports(const Common::shared_ptr<Core::Device>& controller, const char* supportName,
                      const char* supportValue, const char* secondSupportName, const char* secondSupportValue)
{
    if (!controller || !controller->HasPrivateAttribute(supportName) ||
        privateText(controller, supportName) != supportValue) {
        return false;
    }
    return secondSupportName == nullptr || privateText(controller, secondSupportName) == secondSupportValue;
}

} // namespace

void StorageUTILS::modifyControllerFlag(Common::shared_ptr<Core::Device> device, const std::string& value,
                                        const std::string& operationName, const char* attributeName,
                                        const char* enableValue, const char* disableValue, const std::string& message)
{
    device = Facade::DeviceQueries::storageSystemOrSelf(device);
    if (!device->HasOperation(operationName.c_str())) {
        CError::reportUnsupportedOperation(device, operationName);
        return;
    }
    const auto operation = device->GetOperation(operationName.c_str());
    if (value == QUERY) {
        const auto capability = Options::OperationArguments::findCapability(operation, device, attributeName);
        m_printer.printLine(CMFacade().getAvailableOptions(capability, attributeName));
        return;
    }
    const char* selected = nullptr;
    if (value == "enable" || value == "true") {
        selected = enableValue;
    } else if (value == "disable" || value == "false") {
        selected = disableValue;
    } else {
        CError::reportError(message, "", SETTING_ERROR_CODE);
        return;
    }
    if (m_syntaxError) {
        return;
    }
    Options::OperationArguments::setText(operation, Core::DeviceOperation::ACTION_SET, attributeName, selected);
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}

void StorageUTILS::modifyControllerParameter(const std::string& parameterName, const char* attributeName,
                                             const char* enableValue, const char* disableValue,
                                             const char* supportName, const char* supportValue,
                                             const char* secondSupportName, const char* secondSupportValue,
                                             const std::string& operationName, const std::string& message)
{
    const std::string value = CLI_HELPERS::takeParameterValue(m_parameters, parameterName, "");
    bool failed = false;
    reportSyntaxErrorOnce(failed);
    requireTargetType(failed, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER,
                      Output::CommandRefusals::NOT_A_CONTROLLER);
    if (failed) {
        return;
    }
    const CMFacade facade;
    // Every target device gets its answer: one without support does not stop the others.
    for (const TargetEntry& entry : m_targetDevices) {
        const auto controller = facade.getController(entry.device);
        if (!firmwareSupports(controller, supportName, supportValue, secondSupportName, secondSupportValue)) {
            CError::reportUnsupportedOperation(controller ? controller : entry.device, operationName);
            continue;
        }
        modifyControllerFlag(controller, value, operationName, attributeName, enableValue, disableValue, message);
    }
}
