/*
 * Changes which host adapters may reach a logical drive. perform lets checkLogicalDriveTarget
 * refuse unsuitable targets and then hands over to updateAccessList, which runs
 * resolveAdapterIdList once for the mask and once for the unmask text. Resolving goes from
 * keywords to connection names to stored adapter ids, in that order, since each step yields input
 * for the next. The resulting ids become remove and add arguments of a single operation on the
 * drive, carrying the unique ids of the initiators found.
 */
#include <algorithm>

#include "cli/modify/CSSPOp.h"
#include "cli/modify/CSSPOpText.h"
#include "cli/modify/ModifyArraySupport.h"
#include "cli/output/ErrorReporter.h"
#include "interface/ConfigModNames.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

using DevicePtr = Common::shared_ptr<Core::Device>;
using Modify::ArraySupport::REFUSAL_CODE;
using Modify::ArraySupport::textOf;
namespace Controller = Interface::StorageMod::ArrayController;
constexpr const char* SSP_STATE_OPERATION = Interface::ConfigMod::StorageSystem::OPERATION_WRITE_MANAGE_SSP_STATE;
constexpr const char* SSP_ACL_OPERATION = Interface::ConfigMod::LogicalDrive::OPERATION_WRITE_MANAGE_SSP_ACL;
constexpr const char* UNIQUE_ID = Interface::MAVEMod::Device::ATTR_NAME_UNIQUE_ID;
const std::string SEPARATOR(1, SSPText::LIST_SEPARATOR);

bool isKeyword(const std::string& item)
{
    return item == SSPText::ALL || item == SSPText::NONE;
}

// Wraps one text as a list, the form expandConnectionNames hands to remove.
Common::CompoundAttributeValue single(const Common::string& member)
{
    Common::CompoundAttributeValue members(false);
    members.add(member);
    return members;
}

} // namespace

// Each search resumes just past the last match, so with "," the text "a,,b" gives "a", "" and "b".
// The delimiter must not be empty: it would match at the same position forever.
std::vector<std::string> splitString(const std::string& text, const std::string& delimiter)
{
    std::vector<std::string> pieces;
    std::string::size_type start = 0;
    for (std::string::size_type found; (found = text.find(delimiter, start)) != std::string::npos; start = found + delimiter.size()) {
        pieces.push_back(text.substr(start, found - start));
    }
    pieces.push_back(text.substr(start));
    return pieces;
}

bool CSSPOp::perform(DevicePtr device, Common::shared_ptr<Core::DeviceOperation>&)
{
    if (!checkLogicalDriveTarget(device)) {
        return false;
    }
    updateAccessList(device);
    return false;
}

// Only the first failed check is reported. SSP_ACL_OPERATION may be offered by the drive or by its
// storage system here; updateAccessList later requires it on the drive itself.
bool CSSPOp::checkLogicalDriveTarget(DevicePtr device)
{
    if (!m_facade.isDeviceType(device, Interface::StorageMod::LogicalDrive::ATTR_VALUE_TYPE_LOGICAL_DRIVE)) {
        CError::reportError(SSPText::NOT_A_LOGICAL_DRIVE, "", REFUSAL_CODE);
        return false;
    }
    const DevicePtr storageSystem = m_facade.getStorageSystem(device);
    if (!storageSystem->HasOperation(SSP_STATE_OPERATION) && !device->HasOperation(SSP_STATE_OPERATION)) {
        CError::reportUnsupportedOperation(storageSystem, SSP_STATE_OPERATION);
        return false;
    }
    if (!isSSPEnabled(m_facade.getController(device))) {
        CError::reportError(SSPText::SSP_MUST_BE_ENABLED, "", REFUSAL_CODE);
        return false;
    }
    if (!device->HasOperation(SSP_ACL_OPERATION) && !storageSystem->HasOperation(SSP_ACL_OPERATION)) {
        CError::reportUnsupportedOperation(storageSystem, SSP_ACL_OPERATION);
        return false;
    }
    return true;
}

// Looks at each item, though resolveAdapterIdList honours a keyword only as the whole value; "all"
// among other items is still warned about if some initiator bears that name.
bool CSSPOp::checkKeywordConflicts(const std::string& value, DevicePtr device, bool quiet) const
{
    const Common::CompoundAttributeValue names = getConnectionNames(device);
    bool clear = true;
    for (const std::string& item : splitString(value, SEPARATOR)) {
        if (!isKeyword(item) || !names.contains(item.c_str())) {
            continue;
        }
        clear = false;
        if (!quiet) {
            printWarning("\"" + item + "\"" + SSPText::NAME_AS_KEYWORD);
        }
    }
    return clear;
}

// Repeats until no unexpanded name is left: with "web" carried by adapters A1 and A2, the item
// "web" gives way to A1 and A2, which are then looked up as names themselves.
void CSSPOp::expandConnectionNames(DevicePtr storageSystem, Common::CompoundAttributeValue& items) const
{
    const Common::CompoundAttributeValue names = getConnectionNames(storageSystem);
    // Ids that carry a connection name may themselves be names of other adapters; a name
    // already expanded is left as an item, so that such a cycle ends.
    Common::CompoundAttributeValue expanded(false);
    while (true) {
        const auto next = std::find_if(items.begin(), items.end(), [&](const Common::string& item) {
            return names.contains(item) && !expanded.contains(item);
        });
        if (next == items.end()) {
            return;
        }
        // Copied before the list is changed, since adding and removing may leave the iterator
        // invalid.
        const Common::string name = *next;
        expanded.add(name);
        items.add(getAdapterIdsForConnectionName(storageSystem, name.c_str()));
        items.remove(single(name));
    }
}

bool CSSPOp::resolveAdapterIdList(DevicePtr storageSystem, bool mask, Common::CompoundAttributeValue& adapterIds)
{
    std::string own = mask ? m_mask : m_unmask;
    const std::string& other = mask ? m_unmask : m_mask;
    adapterIds.clear();
    if (checkKeywordConflicts(own, storageSystem, false)) {
        const bool otherClear = checkKeywordConflicts(other, storageSystem, true);
        // A keyword counts only as the whole value and only if no connection name claims it.
        // "none" on one side means every adapter on the other: mask "none" with unmask "A1" leaves
        // the mask list empty and widens the unmask list to all known ids.
        if (own == SSPText::ALL || (other == SSPText::NONE && otherClear)) {
            const Common::CompoundAttributeValue every = getAdapterIds(storageSystem);
            own = joinStringList(every.begin(), every.end(), SEPARATOR);
        }
        if (own == SSPText::NONE) {
            own.clear();
        }
    }
    // Has to come before the split, which would turn the empty text into one empty item to be
    // looked up as an adapter.
    if (own.empty()) {
        return true;
    }
    Common::CompoundAttributeValue items(false);
    for (const std::string& item : splitString(own, SEPARATOR)) {
        items.add(item.c_str());
    }
    expandConnectionNames(storageSystem, items);
    for (const Common::string& item : items) {
        const std::string stored = findAdapterId(storageSystem, item.c_str());
        if (stored.empty()) {
            CError::reportError(SSPText::ADAPTER_NOT_FOUND_PREFIX + std::string(item.c_str()) + SSPText::ADAPTER_NOT_FOUND_SUFFIX, "",
                                REFUSAL_CODE);
            adapterIds.clear();
            return false;
        }
        // The stored spelling is kept, trailing blanks included, because findInitiator later
        // compares ids exactly.
        adapterIds.add(stored.c_str());
    }
    return true;
}

bool CSSPOp::updateAccessList(DevicePtr logicalDrive)
{
    const DevicePtr storageSystem = m_facade.getStorageSystem(logicalDrive);
    Common::CompoundAttributeValue masked(false);
    Common::CompoundAttributeValue unmasked(false);
    const bool maskFound = resolveAdapterIdList(storageSystem, true, masked);
    // Resolved even when the mask list failed, so an unknown adapter in either list is reported.
    const bool unmaskFound = resolveAdapterIdList(storageSystem, false, unmasked);
    if (!logicalDrive->HasOperation(SSP_ACL_OPERATION)) {
        CError::reportUnsupportedOperation(logicalDrive, SSP_ACL_OPERATION);
        return true;
    }
    // Half of a requested change is not made: a list that names an unknown adapter sends
    // nothing.
    if (!maskFound || !unmaskFound) {
        return true;
    }
    const Common::shared_ptr<Core::DeviceOperation> acl = logicalDrive->GetOperation(SSP_ACL_OPERATION);
    bool anyAdapter = false;
    const auto addArguments = [&](const Common::CompoundAttributeValue& ids, Core::DeviceOperation::EnAction action) {
        for (const Common::string& id : ids) {
            const DevicePtr initiator = findInitiator(storageSystem, id.c_str());
            if (initiator) {
                Modify::ArraySupport::setTextArgument(*acl, action, UNIQUE_ID, textOf(initiator, UNIQUE_ID));
                anyAdapter = true;
            }
        }
    };
    // Removals go in ahead of additions, both as arguments of the same operation; an id without an
    // initiator below the storage system adds no argument.
    addArguments(masked, Core::DeviceOperation::ACTION_REMOVE);
    addArguments(unmasked, Core::DeviceOperation::ACTION_ADD);
    // An access-list write that names no adapter changes nothing and is not sent.
    if (!anyAdapter) {
        acl->ClearArguments();
        return true;
    }
    m_facade.checkOperationReturn(logicalDrive->PerformOperation(acl));
    acl->ClearArguments();
    const DevicePtr controller = m_facade.getController(logicalDrive);
    if (controller && controller->HasAttributeAndIs(Controller::ATTR_NAME_CONTROLLER_NAME, Controller::ATTR_VALUE_CONTROLLER_NAME_BRAMOLEN_SAS)) {
        printWarning(SSPText::ACTIVE_ACTIVE_NOTE);
    }
    return true;
}
