#include <cstdint>
#include <cstdio>

#include "cli/facade/DeviceQueries.h"
#include "cli/options/OperationArguments.h"
#include "cli/options/StorageUTILS.h"
#include "cli/output/ErrorReporter.h"
#include "common/NumberParsing.h"
#include "core/DeviceOperation.h"
#include "interface/ConfigModNames.h"
#include "interface/ControllerReadNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

namespace Controller = Interface::ConfigMod::ArrayController;
namespace Capability = Interface::MAVEMod::Capability;

constexpr const char QUERY[] = "?";
constexpr const char ZERO[] = "0";
constexpr const char MNP_DELAY_EXPECTED[] = "Expecting \"mnpdelay=#\" where # is between 0 and 1440 minutes";
constexpr const char POST_PROMPT_TIMEOUT_EXPECTED[] = "Expecting \"postprompttimeout=0|1..255|?\"";
constexpr std::uint64_t POST_PROMPT_TIMEOUT_MAXIMUM = 0xFF;
// The range that the refusal names, for a controller that publishes none.
constexpr std::uint64_t MNP_DELAY_MINIMUM = 0;
constexpr std::uint64_t MNP_DELAY_MAXIMUM = 1440;
constexpr std::int32_t SETTING_ERROR_CODE = 1;

// Read wide, so that a large number stays out of range instead of wrapping round into it.
std::uint64_t readNumber(const std::string& text) { return Common::toNumber<std::uint64_t>(Common::string(text.c_str())); }

std::uint64_t boundOf(const Common::shared_ptr<Core::Capability>& node, const char* name, std::uint64_t fallback)
{
    return node ? readNumber(node->GetValueFor(Common::string(name)).c_str()) : fallback;
}

// "0" itself, or a text whose leading number is not 0: "00" and "abc" are neither.
bool isZeroOrNumber(const std::string& value, std::uint64_t number) { return value == ZERO || number != 0; }

} // namespace

void StorageUTILS::modifyMNPDelay(Common::shared_ptr<Core::Device> device, const std::string& value)
{
    device = Facade::DeviceQueries::storageSystemOrSelf(device);
    const std::string operationName = Controller::OPERATION_WRITE_MANAGE_ADVANCED_CONTROLLER_PARAMETERS;
    if (!device->HasOperation(operationName.c_str())) {
        CError::reportUnsupportedOperation(device, operationName);
        return;
    }
    const auto operation = device->GetOperation(operationName.c_str());
    const char* attribute = Interface::StorageMod::ArrayController::ATTR_NAME_MNP_DELAY;
    // Without a published range the delay takes the range its refusal names.
    const auto capability = Options::OperationArguments::findCapability(operation, device, attribute);
    const std::uint64_t maximum = boundOf(capability, Capability::ATTR_NAME_MAXIMUM_VALUE, MNP_DELAY_MAXIMUM);
    const std::uint64_t minimum = boundOf(capability, Capability::ATTR_NAME_MINIMUM_VALUE, MNP_DELAY_MINIMUM);
    if (value == QUERY) {
        char range[64];
        std::snprintf(range, sizeof range, "   Range: %d-%d", static_cast<int>(minimum), static_cast<int>(maximum));
        m_printer.printLine(CMFacade().getAvailableOptions(capability, attribute));
        m_printer.printLine(range);
        m_printer.printLine("");
        return;
    }
    const std::uint64_t number = readNumber(value);
    if (!isZeroOrNumber(value, number) || number < minimum || number > maximum) {
        CError::reportError(MNP_DELAY_EXPECTED, "", SETTING_ERROR_CODE);
        return;
    }
    if (m_syntaxError) {
        return;
    }
    Options::OperationArguments::setText(operation, Core::DeviceOperation::ACTION_SET, attribute, value);
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}

void StorageUTILS::modifyPostPromptTimeout(Common::shared_ptr<Core::Device> device, const std::string& value)
{
    device = Facade::DeviceQueries::storageSystemOrSelf(device);
    const std::string operationName = Controller::OPERATION_WRITE_MANAGE_CONTROLLER_PARAMETERS;
    if (!device->HasOperation(operationName.c_str())) {
        CError::reportUnsupportedOperation(device, operationName);
        return;
    }
    const auto operation = device->GetOperation(operationName.c_str());
    const char* attribute = Interface::StorageMod::ArrayController::ATTR_NAME_POST_PROMPT_TIMEOUT;
    if (value == QUERY) {
        const auto capability = Options::OperationArguments::findCapability(operation, device, attribute);
        m_printer.printLine(CMFacade().getAvailableOptions(capability, attribute));
        return;
    }
    const std::uint64_t number = readNumber(value);
    if (!isZeroOrNumber(value, number) || number > POST_PROMPT_TIMEOUT_MAXIMUM) {
        CError::reportError(POST_PROMPT_TIMEOUT_EXPECTED, "", SETTING_ERROR_CODE);
        return;
    }
    if (m_syntaxError) {
        return;
    }
    Options::OperationArguments::setText(operation, Core::DeviceOperation::ACTION_SET, attribute, value);
    m_facade.checkOperationReturn(device->PerformOperation(operation));
}
