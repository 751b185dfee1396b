/*
 * Sets connection names and host modes on initiators, reached from a controller through its
 * parent. setConnectionName handles one adapter, while setHostMode first resolves its whole
 * specifier to stored ids and then calls applyHostMode for each. Both refuse unless SSP is on. The
 * error code in CError is shared state that steers the flow: once an error is reported, even by an
 * earlier step, no further adapter is changed.
 */
#include <cctype>
#include <cstring>

#include "cli/modify/CSSPOp.h"
#include "cli/modify/CSSPOpText.h"
#include "cli/modify/ModifyArraySupport.h"
#include "cli/output/CommandRefusals.h"
#include "cli/output/ErrorReporter.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Modify::ArraySupport::REFUSAL_CODE;
using Modify::ArraySupport::textOf;
namespace Initiator = Interface::StorageMod::Initiator;
constexpr const char* NAME_OPERATION = Interface::ConfigMod::Initiator::OPERATION_WRITE_MANAGE_CONNECTION_NAME;
constexpr const char* HOST_MODE_OPERATION = Interface::ConfigMod::Initiator::OPERATION_WRITE_MANAGE_HOST_MODE;
const std::string SEPARATOR(1, SSPText::LIST_SEPARATOR);

void report(const std::string& message, const std::string& detail = "")
{
    CError::reportError(message, detail, REFUSAL_CODE);
}

bool isNameCharacter(char character)
{
    const auto byte = static_cast<unsigned char>(character);
    // Bytes above 127 are turned away first, so the locale's idea of a letter cannot let them in.
    if (byte > 127) {
        return false;
    }
    // strchr also finds the terminating NUL, so without the test for '\0' a NUL byte would count
    // as punctuation.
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

DevicePtr parentOf(const DevicePtr& device)
{
    return device ? device->GetParent() : DevicePtr();
}

} // namespace

void CSSPOp::setConnectionName(DevicePtr controller, const std::string& adapterId, const std::string& name)
{
    // The state is asked of the parent; a null controller gives a null parent, which counts as off
    // and is refused here.
    if (!isSSPEnabled(parentOf(controller))) {
        report(SSPText::SSP_MUST_BE_ENABLED);
        return;
    }
    // Every later step runs only while no error has been reported.
    if (CError::getErrorCode() != 0) {
        return;
    }
    // Checked in full before any adapter is looked up; the empty name has no characters to check
    // and passes as a request for removal.
    for (const char character : name) {
        if (!isNameCharacter(character)) {
            report(SSPText::BAD_NAME_CHARACTER_PREFIX + std::string(1, character) + SSPText::BAD_NAME_CHARACTER_SUFFIX);
            return;
        }
    }
    const std::string storedId = findAdapterId(controller, adapterId);
    if (storedId.empty()) {
        report(SSPText::NAME_ADAPTER_NOT_FOUND);
        return;
    }
    // Only removal is blocked by a host mode; giving the adapter another name is allowed.
    if (name.empty() && hasNonDefaultHostMode(controller, storedId)) {
        report(SSPText::NAME_NEEDED_BY_HOST_MODE);
        return;
    }
    const DevicePtr initiator = findInitiator(parentOf(controller), storedId);
    if (!initiator) {
        report(SSPText::NAME_ADAPTER_NOT_FOUND);
        return;
    }
    if (!initiator->HasOperation(NAME_OPERATION)) {
        CError::reportUnsupportedOperation(initiator, NAME_OPERATION);
        return;
    }
    setOnInitiator(m_facade, initiator, NAME_OPERATION, Initiator::ATTR_NAME_CONNECTION_NAME, name);
}

bool CSSPOp::hasNonDefaultHostMode(DevicePtr controller, const std::string& adapterId) const
{
    const DevicePtr storageSystem = parentOf(controller);
    if (!storageSystem) {
        return false;
    }
    for (const DevicePtr& initiator : m_facade.getInitiators(storageSystem)) {
        if (textOf(initiator, Initiator::ATTR_NAME_INITIATOR_ID) != adapterId ||
            !initiator->HasAttribute(Initiator::ATTR_NAME_HOST_MODE)) {
            continue;
        }
        const std::string hostMode = textOf(initiator, Initiator::ATTR_NAME_HOST_MODE);
        // The first initiator that has this id and a host mode that is not empty decides; if there
        // is none, the mode counts as default.
        if (!hostMode.empty()) {
            return hostMode != SSPText::DEFAULT_HOST_MODE;
        }
    }
    return false;
}

void CSSPOp::setHostMode(DevicePtr target, const std::string& specifier, const std::string& hostMode)
{
    const bool isController =
        m_facade.isDeviceType(target, Interface::StorageMod::ArrayController::ATTR_VALUE_TYPE_ARRAY_CONTROLLER);
    // No return yet: the SSP check below still runs, so a target that fails both is told both.
    if (!isController) {
        report(Output::CommandRefusals::NOT_A_CONTROLLER);
    }
    if (!isSSPEnabled(target)) {
        report(SSPText::SSP_MUST_BE_ENABLED);
        return;
    }
    if (!isController) {
        return;
    }
    Common::CompoundAttributeValue adapterIds(false);
    for (const std::string& item : splitString(specifier, SEPARATOR)) {
        // An item is tried as an adapter id first and as a connection name only if no id matches,
        // so an id wins over an equal name.
        const std::string stored = findAdapterId(target, item);
        if (!stored.empty()) {
            adapterIds.add(stored.c_str());
            continue;
        }
        const Common::CompoundAttributeValue named = getAdapterIdsForConnectionName(target, item);
        if (named.size() == 0) {
            // The loop goes on so that each unknown item is reported; applyHostMode then sees the
            // error and changes nothing.
            report(SSPText::SPECIFIER_NOT_FOUND_PREFIX + item + SSPText::SPECIFIER_NOT_FOUND_SUFFIX);
        }
        adapterIds.add(named);
    }
    for (const Common::string& id : adapterIds) {
        applyHostMode(target, id.c_str(), hostMode);
    }
}

void CSSPOp::applyHostMode(DevicePtr target, const std::string& adapterId, const std::string& hostMode)
{
    // The first error reported (an unknown specifier, a failed adapter) ends the whole change.
    if (CError::getErrorCode() != 0) {
        return;
    }
    const DevicePtr initiator = findInitiator(parentOf(target), adapterId);
    if (!initiator) {
        report(SSPText::HOST_MODE_ADAPTER_NOT_FOUND);
        return;
    }
    if (!initiator->HasOperation(HOST_MODE_OPERATION)) {
        report(SSPText::NO_HOST_MODE_CAPABILITY);
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = initiator->GetOperation(HOST_MODE_OPERATION);
    // Gathered before the value is looked at, because the choices serve both as the answer to a
    // query and as the detail of a refusal.
    const std::string choices = m_facade.printAvailableOptions(initiator, operation, Initiator::ATTR_NAME_HOST_MODE);
    // A query ends here without a change; each adapter in the list prints its own choices.
    if (hostMode == SSPText::QUERY) {
        m_sspPrinter.printLine(choices, 0);
        return;
    }
    if (!m_facade.findCapability(initiator, operation, Initiator::ATTR_NAME_HOST_MODE, hostMode)) {
        report(m_facade.invalidOptionMessage(target, Initiator::ATTR_NAME_HOST_MODE, hostMode), choices);
        return;
    }
    setOnInitiator(m_facade, initiator, HOST_MODE_OPERATION, Initiator::ATTR_NAME_HOST_MODE, hostMode);
}
