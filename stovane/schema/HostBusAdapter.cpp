#include "schema/HostBusAdapter.h"

#include <cstddef>
#include <iterator>

#include "common/List.h"
#include "core/AttributeValue.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/HandleText.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::HostBusAdapter>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::HostBusAdapter;

constexpr const char* UNIQUE_ID_TAG = "HBA:";
// Marks a key made from the handle, so that it cannot be taken for an attribute key.
constexpr const char* HANDLE_KEY_TAG = "HANDLE:";
constexpr const char* KEY_SEPARATOR = "_";

using AttributeValueList = Common::list<Core::AttributeValue>;

// The parts of the PCI location in key order; every part but the last is followed by the
// separator.
constexpr const char* PCI_LOCATION[] = {
    Names::ATTR_NAME_PCI_DOMAIN,
    Names::ATTR_NAME_PCI_BUS,
    Names::ATTR_NAME_PCI_DEVICE,
    Names::ATTR_NAME_PCI_FUNCTION,
};

}  // namespace

HostBusAdapter::HostBusAdapter(const IMHandle& handle) : SchemaDevice(ConcreteSCSIDevice(handle))
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_HBA));
}

bool HostBusAdapter::IsSameKey(const HostBusAdapter& other) const
{
    const Common::string otherID = other.GetUniqueID();
    return otherID == GetUniqueID();
}

Common::string HostBusAdapter::pUniqueIDImpl() const
{
    const Common::string key = attributeKey();
    if (!key.empty()) {
        return UNIQUE_ID_TAG + key;
    }
    return Common::string(UNIQUE_ID_TAG) + HANDLE_KEY_TAG + handleText(getHandle());
}

Common::string HostBusAdapter::attributeKey() const
{
    if (HasAttribute(Names::ATTR_NAME_WWN_PORT)) {
        return GetValueFor(Names::ATTR_NAME_WWN_PORT);
    }
    if (HasAttribute(Names::ATTR_NAME_SLOT) && HasAttribute(Names::ATTR_NAME_ACCESS_ID)) {
        return GetValueFor(Names::ATTR_NAME_SLOT) + KEY_SEPARATOR + GetValueFor(Names::ATTR_NAME_ACCESS_ID);
    }
    if (HasAttribute(Names::ATTR_NAME_SAS_ADDRESS)) {
        return sasAddressKey();
    }
    return pciLocationKey();
}

// The first SAS address; empty when the list is empty or the value is not a list.
Common::string HostBusAdapter::sasAddressKey() const
{
    const Core::AttributeValue value = GetValue(Names::ATTR_NAME_SAS_ADDRESS);
    const AttributeValueList* addresses = value.GetAs<AttributeValueList>();
    if (addresses == nullptr || addresses->empty()) {
        return Common::string();
    }
    return addresses->begin()->toString();
}

Common::string HostBusAdapter::pciLocationKey() const
{
    Common::string key;
    const std::size_t last = std::size(PCI_LOCATION) - 1;
    for (std::size_t part = 0; part <= last; ++part) {
        if (!HasAttribute(PCI_LOCATION[part])) {
            continue;
        }
        key = key + GetValueFor(PCI_LOCATION[part]);
        if (part != last) {
            key = key + KEY_SEPARATOR;
        }
    }
    return key;
}

}  // namespace Schema
