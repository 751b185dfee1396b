#include <algorithm>

#include "cli/CommandRefusals.h"
#include "cli/ErrorReporter.h"
#include "cli/modify/CSSPOp.h"
#include "cli/modify/CSSPOpText.h"
#include "cli/modify/ModifyArraySupport.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Modify::ArraySupport::REFUSAL_CODE;
using Modify::ArraySupport::textOf;
constexpr const char* SSP_STATE_OPERATION = Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_SSP_STATE;
constexpr const char* SSP_ACL_OPERATION = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MANAGE_SSP_ACL;

std::string joined(const std::vector<std::string>& members)
{
    std::string text;
    for (const std::string& member : members) {
        text += (text.empty() ? "" : std::string(1, SSPText::LIST_SEPARATOR)) + member;
    }
    return text;
}

void appendOnce(std::vector<std::string>& members, const std::string& member)
{
    if (std::find(members.begin(), members.end(), member) == members.end()) {
        members.push_back(member);
    }
}

// Where the adapters of a storage system are looked for: above it, when it has a parent.
DevicePtr adapterScope(const DevicePtr& storageSystem)
{
    const DevicePtr parent = storageSystem->GetParent();
    return parent ? parent : storageSystem;
}

} // namespace

bool CSSPOp::accessList(std::string text, const std::string& otherText, DevicePtr storageSystem,
                        std::vector<std::string>& adapters)
{
    const DevicePtr scope = adapterScope(storageSystem);
    if (checkMaskKeywords(text, storageSystem, false)) {
        if (text == SSPText::ALL ||
            (otherText == SSPText::NONE && checkMaskKeywords(otherText, storageSystem, true))) {
            text = joined(adapterIds(scope));
        }
        if (text == SSPText::NONE) {
            text.clear();
        }
    }
    // Connection names stand for the adapters that carry them; each name is expanded once.
    std::vector<std::string> pending;
    for (const std::string& member : SSPText::splitList(text)) {
        appendOnce(pending, member);
    }
    std::vector<std::string> expandedNames;
    std::vector<std::string> members;
    for (std::size_t next = 0; next < pending.size(); ++next) {
        const std::string member = pending[next];
        const std::vector<std::string> named = adaptersNamed(storageSystem, member);
        if (named.empty() || std::find(expandedNames.begin(), expandedNames.end(), member) != expandedNames.end()) {
            appendOnce(members, member);
            continue;
        }
        expandedNames.push_back(member);
        for (const std::string& id : adaptersNamed(scope, member)) {
            appendOnce(pending, id);
        }
    }
    for (const std::string& member : members) {
        const std::string known = findAdapterId(scope, member);
        if (known.empty()) {
            CError::reportError(SSPText::ADAPTER_NOT_FOUND_PREFIX + member + SSPText::ADAPTER_NOT_FOUND_SUFFIX, "",
                                REFUSAL_CODE);
            adapters.clear();
            return false;
        }
        appendOnce(adapters, known);
    }
    return true;
}

bool CSSPOp::perform(DevicePtr device, Common::shared_ptr<Core::DeviceOperation>&)
{
    if (!m_facade.isDeviceType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        CError::reportError(CommandRefusals::NOT_A_LOGICAL_DRIVE, "", REFUSAL_CODE);
        return false;
    }
    const DevicePtr storageSystem = m_facade.getStorageSystem(device);
    if (!storageSystem->HasOperation(SSP_STATE_OPERATION) && !device->HasOperation(SSP_STATE_OPERATION)) {
        CError::reportUnsupportedOperation(storageSystem, SSP_STATE_OPERATION);
        return false;
    }
    const DevicePtr controller = m_facade.getController(device);
    if (!isSSPEnabled(controller)) {
        CError::reportError(SSPText::SSP_MUST_BE_ENABLED, "", REFUSAL_CODE);
        return false;
    }
    if (!device->HasOperation(SSP_ACL_OPERATION) && !storageSystem->HasOperation(SSP_ACL_OPERATION)) {
        CError::reportUnsupportedOperation(storageSystem, SSP_ACL_OPERATION);
        return false;
    }
    std::vector<std::string> masked;
    std::vector<std::string> unmasked;
    const bool maskKnown = accessList(m_mask, m_unmask, storageSystem, masked);
    const bool unmaskKnown = accessList(m_unmask, m_mask, storageSystem, unmasked);
    // Half of a requested change is not made: a refused list sends nothing.
    if (!maskKnown || !unmaskKnown) {
        return false;
    }
    if (!device->HasOperation(SSP_ACL_OPERATION)) {
        CError::reportUnsupportedOperation(device, SSP_ACL_OPERATION);
        return false;
    }
    if (masked.empty() && unmasked.empty()) {
        return false;
    }
    const Common::shared_ptr<Core::DeviceOperation> acl = device->GetOperation(SSP_ACL_OPERATION);
    const auto addArguments = [&](const std::vector<std::string>& adapters, Core::DeviceOperation::EnAction action) {
        for (const std::string& id : adapters) {
            const DevicePtr initiator = findInitiator(storageSystem, id);
            if (initiator) {
                Modify::ArraySupport::setTextArgument(*acl, action, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID,
                                                      textOf(initiator, Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID));
            }
        }
    };
    addArguments(masked, Core::DeviceOperation::ACTION_REMOVE);
    addArguments(unmasked, Core::DeviceOperation::ACTION_ADD);
    m_facade.checkOperationReturn(device->PerformOperation(acl));
    acl->ClearArguments();
    if (controller && controller->HasAttributeAndIs(Interface::StorageMod::ArrayController::ATTR_NAME_CONTROLLER_NAME,
                                                    Interface::StorageMod::ArrayController::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS)) {
        printWarning(SSPText::ACTIVE_ACTIVE_NOTE);
    }
    return false;
}
