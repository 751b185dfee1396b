#include "cli/modify/CSSPOp.h"

#include <iostream>

#include "cli/ErrorReporter.h"
#include "cli/TextWrap.h"
#include "cli/modify/CSSPOpText.h"
#include "cli/modify/ModifyArraySupport.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"

namespace {

namespace StorageSystem = Interface::StorageMod::StorageSystem;
namespace Initiator = Interface::StorageMod::Initiator;
using Modify::ArraySupport::textOf;

std::string withoutTrailingBlanks(std::string text)
{
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

} // namespace

CSSPOp::CSSPOp(const std::string& mask, const std::string& unmask, std::ostream* stream)
    : CPerformOp(stream), m_mask(mask), m_unmask(unmask)
{
}

bool CSSPOp::isSSPEnabled(DevicePtr device) const
{
    if (!device) {
        return false;
    }
    const DevicePtr subject = device->HasAttribute(StorageSystem::ATTR_NAME_SSP_STATE) ? device
                                                                                        : m_facade.getStorageSystem(device);
    return subject && subject->HasOperation(Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_SSP_STATE) &&
           subject->HasAttributeAndIs(StorageSystem::ATTR_NAME_SSP_STATE, StorageSystem::ATTR_VALUE_SSP_STATE_ENABLED);
}

void CSSPOp::setSSPState(DevicePtr device, bool enable)
{
    const char* operationName = Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_SSP_STATE;
    if (!device || isSSPEnabled(device) == enable) {
        return;
    }
    if (!device->HasAttribute(StorageSystem::ATTR_NAME_SSP_STATE)) {
        CError::reportError(SSPText::INCORRECT_DEVICE, "", Modify::ArraySupport::REFUSAL_CODE);
        return;
    }
    // A switch that cannot be made is reported, not passed over as if it had been made.
    if (!device->HasOperation(operationName)) {
        CError::reportUnsupportedOperation(device, operationName);
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = device->GetOperation(operationName);
    Modify::ArraySupport::setTextArgument(
        *operation, Core::DeviceOperation::ACTION_SET, StorageSystem::ATTR_NAME_SSP_STATE,
        enable ? StorageSystem::ATTR_VALUE_SSP_STATE_ENABLED : StorageSystem::ATTR_VALUE_SSP_STATE_DISABLED);
    m_facade.checkOperationReturn(device->PerformOperation(operation));
    operation->ClearArguments();
}

bool CSSPOp::checkMaskKeywords(const std::string& list, DevicePtr device, bool quiet)
{
    bool keywords = true;
    for (const std::string& member : SSPText::splitList(list)) {
        if (member != SSPText::ALL && member != SSPText::NONE) {
            continue;
        }
        if (adaptersNamed(device, member).empty()) {
            continue;
        }
        keywords = false;
        if (!quiet) {
            printWarning("\"" + member + "\"" + SSPText::NAME_AS_KEYWORD);
        }
    }
    return keywords;
}

std::vector<std::string> CSSPOp::adapterIds(DevicePtr scope) const
{
    std::vector<std::string> ids;
    for (const DevicePtr& initiator : m_facade.getInitiators(scope)) {
        ids.push_back(textOf(initiator, Initiator::ATTR_NAME_INITIATOR_ID));
    }
    return ids;
}

std::string CSSPOp::findAdapterId(DevicePtr scope, const std::string& id) const
{
    const std::string wanted = withoutTrailingBlanks(id);
    for (const std::string& known : adapterIds(scope)) {
        if (withoutTrailingBlanks(known) == wanted) {
            return known;
        }
    }
    return "";
}

CSSPOp::DevicePtr CSSPOp::findInitiator(DevicePtr scope, const std::string& id) const
{
    for (const DevicePtr& initiator : m_facade.getInitiators(scope)) {
        if (textOf(initiator, Initiator::ATTR_NAME_INITIATOR_ID) == id) {
            return initiator;
        }
    }
    return DevicePtr();
}

std::vector<std::string> CSSPOp::adaptersNamed(DevicePtr scope, const std::string& name) const
{
    std::vector<std::string> ids;
    for (const DevicePtr& initiator : m_facade.getInitiators(scope)) {
        if (initiator->HasAttribute(Initiator::ATTR_NAME_CONNECTION_NAME) &&
            textOf(initiator, Initiator::ATTR_NAME_CONNECTION_NAME) == name) {
            ids.push_back(textOf(initiator, Initiator::ATTR_NAME_INITIATOR_ID));
        }
    }
    return ids;
}

void CSSPOp::printWarning(const std::string& text) const
{
    m_printer.printLine("");
    m_printer.printLine(wrapText(text, SSPText::WARNING_PREFIX, MESSAGE_WIDTH));
    m_printer.printLine("");
    m_printer.printLine("");
}
