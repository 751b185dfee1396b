#include <cctype>
#include <cstring>

#include "cli/CommandRefusals.h"
#include "cli/ErrorReporter.h"
#include "cli/modify/CSSPOp.h"
#include "cli/modify/CSSPOpText.h"
#include "cli/modify/ModifyArraySupport.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Modify::ArraySupport::REFUSAL_CODE;
using Modify::ArraySupport::textOf;
namespace Initiator = Interface::StorageMod::Initiator;
constexpr const char* NAME_OPERATION = Interface::ConfigMod::Initiator::OPERATION_WRITE_MANAGE_CONNECTION_NAME;
constexpr const char* HOST_MODE_OPERATION = Interface::ConfigMod::Initiator::OPERATION_WRITE_MANAGE_HOST_MODE;

void report(const std::string& message, const std::string& detail = "")
{
    CError::reportError(message, detail, REFUSAL_CODE);
}

bool isNameCharacter(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    if (byte > 127) {
        return false;
    }
    return std::isalnum(byte) != 0 || character == ' ' ||
           (character != '\0' && std::strchr(SSPText::NAME_PUNCTUATION, character) != nullptr);
}

// Performs the initiator's operation with one setting argument and checks the result.
void setOnInitiator(const CMFacade& facade, const DevicePtr& initiator, const char* operationName,
                    const char* attributeName, const std::string& value)
{
    const Common::shared_ptr<Core::DeviceOperation> operation = initiator->GetOperation(operationName);
    Modify::ArraySupport::setTextArgument(*operation, Core::DeviceOperation::ACTION_SET, attributeName, value);
    facade.checkOperationReturn(initiator->PerformOperation(operation));
    operation->ClearArguments();
}

} // namespace

void CSSPOp::setConnectionName(DevicePtr controller, const std::string& adapterId, const std::string& name)
{
    const DevicePtr storageSystem = controller ? controller->GetParent() : controller;
    if (!isSSPEnabled(storageSystem)) {
        report(SSPText::SSP_MUST_BE_ENABLED);
        return;
    }
    if (CError::getErrorCode() != 0) {
        return;
    }
    for (const char character : name) {
        if (!isNameCharacter(character)) {
            report(SSPText::BAD_NAME_CHARACTER_PREFIX + std::string(1, character) + SSPText::BAD_NAME_CHARACTER_SUFFIX);
            return;
        }
    }
    const std::string storedId = findAdapterId(storageSystem, adapterId);
    if (storedId.empty()) {
        report(SSPText::NAME_ADAPTER_NOT_FOUND);
        return;
    }
    const DevicePtr initiator = findInitiator(storageSystem, storedId);
    const std::string hostMode = textOf(initiator, Initiator::ATTR_NAME_HOST_MODE);
    if (name.empty() && !hostMode.empty() && hostMode != SSPText::DEFAULT_HOST_MODE) {
        report(SSPText::NAME_NEEDED_BY_HOST_MODE);
        return;
    }
    if (!initiator->HasOperation(NAME_OPERATION)) {
        CError::reportUnsupportedOperation(initiator, NAME_OPERATION);
        return;
    }
    setOnInitiator(m_facade, initiator, NAME_OPERATION, Initiator::ATTR_NAME_CONNECTION_NAME, name);
}

void CSSPOp::setHostMode(DevicePtr controller, const std::string& specifiers, const std::string& mode)
{
    if (!m_facade.isDeviceType(controller, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER)) {
        report(CommandRefusals::NOT_A_CONTROLLER);
        return;
    }
    if (!isSSPEnabled(controller)) {
        report(SSPText::SSP_MUST_BE_ENABLED);
        return;
    }
    const DevicePtr scope = controller->GetParent() ? controller->GetParent() : controller;
    std::vector<std::string> adapters;
    for (const std::string& member : SSPText::splitList(specifiers)) {
        const std::string known = findAdapterId(scope, member);
        if (!known.empty()) {
            adapters.push_back(known);
            continue;
        }
        const std::vector<std::string> named = adaptersNamed(scope, member);
        if (named.empty()) {
            report(SSPText::SPECIFIER_NOT_FOUND_PREFIX + member + SSPText::SPECIFIER_NOT_FOUND_SUFFIX);
        }
        adapters.insert(adapters.end(), named.begin(), named.end());
    }
    for (const std::string& id : adapters) {
        // The first error reported stops the whole change.
        if (CError::getErrorCode() != 0) {
            return;
        }
        const DevicePtr initiator = findInitiator(scope, id);
        if (!initiator) {
            report(SSPText::HOST_MODE_ADAPTER_NOT_FOUND);
            continue;
        }
        if (!initiator->HasOperation(HOST_MODE_OPERATION)) {
            report(SSPText::NO_HOST_MODE_CAPABILITY);
            continue;
        }
        const Common::shared_ptr<Core::DeviceOperation> operation = initiator->GetOperation(HOST_MODE_OPERATION);
        const std::string options = m_facade.printAvailableOptions(initiator, operation, Initiator::ATTR_NAME_HOST_MODE);
        if (mode == SSPText::QUERY) {
            m_printer.printLine(options);
            continue;
        }
        if (!m_facade.findCapability(initiator, operation, Initiator::ATTR_NAME_HOST_MODE, mode)) {
            report(m_facade.invalidOptionMessage(controller, Initiator::ATTR_NAME_HOST_MODE, mode), options);
            continue;
        }
        setOnInitiator(m_facade, initiator, HOST_MODE_OPERATION, Initiator::ATTR_NAME_HOST_MODE, mode);
    }
}
