/*
 * Answers questions about host adapters by going through the initiators of the device tree. The
 * lists are built anew at each call and not kept in the object. findAdapterId turns user text into
 * a stored id, and findInitiator turns that id into the device to operate on.
 */
#include "cli/modify/CSSPOp.h"

#include "cli/modify/ModifyArraySupport.h"
#include "core/DeviceFinder.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

namespace {

namespace Initiator = Interface::StorageMod::Initiator;
using Modify::ArraySupport::textOf;

} // namespace

// Text of blanks only, or none at all, gives the empty text.
std::string trimTrailingBlanks(const std::string& text)
{
    const std::string::size_type last = text.find_last_not_of(' ');
    return last == std::string::npos ? std::string() : text.substr(0, last + 1);
}

Common::CompoundAttributeValue CSSPOp::getConnectionNames(DevicePtr device) const
{
    Common::CompoundAttributeValue names(false);
    if (!device) {
        return names;
    }
    for (const DevicePtr& initiator : m_facade.getInitiators(device)) {
        if (initiator->HasAttribute(Initiator::ATTR_NAME_CONNECTION_NAME)) {
            names.add(initiator->GetValueFor(Initiator::ATTR_NAME_CONNECTION_NAME));
        }
    }
    return names;
}

Common::CompoundAttributeValue CSSPOp::getAdapterIds(DevicePtr device) const
{
    Common::CompoundAttributeValue ids(false);
    // A missing device and a device without a parent both give an empty list, so callers then find
    // no adapter.
    const DevicePtr parent = device ? device->GetParent() : DevicePtr();
    if (!parent) {
        return ids;
    }
    for (const DevicePtr& initiator : m_facade.getInitiators(parent)) {
        ids.add(textOf(initiator, Initiator::ATTR_NAME_INITIATOR_ID).c_str());
    }
    return ids;
}

Common::CompoundAttributeValue CSSPOp::getAdapterIdsForConnectionName(DevicePtr device, const std::string& name) const
{
    Common::CompoundAttributeValue ids(false);
    const DevicePtr parent = device ? device->GetParent() : DevicePtr();
    if (!parent) {
        return ids;
    }
    for (const DevicePtr& initiator : m_facade.getInitiators(parent)) {
        if (textOf(initiator, Initiator::ATTR_NAME_CONNECTION_NAME) == name) {
            ids.add(textOf(initiator, Initiator::ATTR_NAME_INITIATOR_ID).c_str());
        }
    }
    return ids;
}

// The first match wins: for the wanted text "A1" a stored "A1  " is returned with its blanks, the
// form findInitiator needs.
std::string CSSPOp::findAdapterId(DevicePtr device, const std::string& text) const
{
    const std::string wanted = trimTrailingBlanks(text);
    for (const Common::string& stored : getAdapterIds(device)) {
        if (trimTrailingBlanks(stored.c_str()) == wanted) {
            return stored.c_str();
        }
    }
    return "";
}

// Unlike the id lookups, this starts at the device itself, not its parent: a caller holding a
// controller must pass the controller's parent. The id must be in its stored form.
CSSPOp::DevicePtr CSSPOp::findInitiator(const DevicePtr& device, const std::string& adapterId) const
{
    if (!device) {
        return DevicePtr();
    }
    Core::DeviceFinder finder(device);
    finder.AddCriterion(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                        Core::AttributeValue(Common::string(Initiator::ATTR_VALUE_TYPE_INITIATOR))));
    finder.AddCriterion(Core::Attribute(Initiator::ATTR_NAME_INITIATOR_ID, Core::AttributeValue(Common::string(adapterId.c_str()))));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}
