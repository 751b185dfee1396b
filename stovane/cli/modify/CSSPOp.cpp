/*
 * Reads and changes the SSP switch of a storage system and prints the warnings of the other SSP
 * steps. isSSPEnabled is the gate: setSSPState asks it whether there is anything to do, and the
 * access-list and host-adapter steps ask it before they change anything.
 */
#include "cli/modify/CSSPOp.h"

#include "cli/modify/CSSPOpText.h"
#include "cli/modify/ModifyArraySupport.h"
#include "cli/output/ErrorReporter.h"
#include "cli/output/TextWrap.h"
#include "interface/ConfigModNames.h"
#include "interface/StorageModNames.h"

namespace {

namespace StorageSystem = Interface::StorageMod::StorageSystem;
constexpr const char* SSP_STATE_OPERATION = Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_SSP_STATE;

} // namespace

CSSPOp::CSSPOp(const std::string& mask, const std::string& unmask, std::ostream* stream)
    : CPerformOp(stream), m_sspPrinter(stream), m_mask(mask), m_unmask(unmask)
{
}

bool CSSPOp::isSSPEnabled(DevicePtr device) const
{
    if (!device) {
        return false;
    }
    // A device that does not carry the state itself is answered for by its storage system.
    const DevicePtr subject =
        device->HasAttribute(StorageSystem::ATTR_NAME_SSP_STATE) ? device : m_facade.getStorageSystem(device);
    return subject && subject->HasOperation(SSP_STATE_OPERATION) &&
           subject->HasAttributeAndIs(StorageSystem::ATTR_NAME_SSP_STATE, StorageSystem::ATTR_VALUE_SSP_STATE_ENABLED);
}

void CSSPOp::setSSPState(DevicePtr device, bool enable)
{
    // A system without the switching operation reads as off, so turning it off ends here silently,
    // while turning it on goes on to the checks below and is reported.
    if (!device || isSSPEnabled(device) == enable) {
        return;
    }
    // The state is written only on a device that carries it; the detour through the storage system
    // that isSSPEnabled takes is not made here.
    if (!device->HasAttribute(StorageSystem::ATTR_NAME_SSP_STATE)) {
        CError::reportError(SSPText::INCORRECT_DEVICE, "", Modify::ArraySupport::REFUSAL_CODE);
        return;
    }
    // A switch that cannot be made is reported, not passed over as if it had been made.
    if (!device->HasOperation(SSP_STATE_OPERATION)) {
        CError::reportUnsupportedOperation(device, SSP_STATE_OPERATION);
        return;
    }
    const Common::shared_ptr<Core::DeviceOperation> operation = device->GetOperation(SSP_STATE_OPERATION);
    Modify::ArraySupport::setTextArgument(
        *operation, Core::DeviceOperation::ACTION_SET, StorageSystem::ATTR_NAME_SSP_STATE,
        enable ? StorageSystem::ATTR_VALUE_SSP_STATE_ENABLED : StorageSystem::ATTR_VALUE_SSP_STATE_DISABLED);
    m_facade.checkOperationReturn(device->PerformOperation(operation));
    operation->ClearArguments();
}

void CSSPOp::printWarning(const std::string& text) const
{
    m_sspPrinter.printPadded("\n" + wrapText(text, SSPText::WARNING_PREFIX, MESSAGE_WIDTH) + "\n\n", 0);
}
