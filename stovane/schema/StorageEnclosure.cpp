#include "schema/StorageEnclosure.h"

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::StorageEnclosure>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::StorageEnclosure;

constexpr const char* UNIQUE_ID_TAG = ",SE:";

}  // namespace

StorageEnclosure::StorageEnclosure(std::uint8_t box, const Common::string& serialNumber, const Common::string& key,
                                   const std::uint8_t* target)
    : m_key(key), m_target(target != nullptr ? *target : 0)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_STORAGE_ENCLOSURE));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_BOX, Common::printfText("%u", unsigned{box})));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_SERIAL_NUMBER, serialNumber));
}

void StorageEnclosure::addDriveCageAddress(const DriveCageAddress& address)
{
    m_driveCageAddresses.push_back(address);
}

void StorageEnclosure::setEnclosureProcessor(const Common::shared_ptr<Core::Device>& processor)
{
    m_enclosureProcessor = processor;
}

void StorageEnclosure::UpdateFrom(const Common::shared_ptr<Core::Device>& twin)
{
    const auto* other = dynamic_cast<const StorageEnclosure*>(twin.get());
    if (other == nullptr) {
        return;
    }
    m_key = other->m_key;
    m_driveCageAddresses = other->m_driveCageAddresses;
    m_target = other->m_target;
    m_enclosureProcessor = other->m_enclosureProcessor;
}

Common::string StorageEnclosure::pUniqueIDImpl() const
{
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + m_key;
}

bool StorageEnclosure::IsSameKey(const StorageEnclosure& other) const
{
    return m_key == other.m_key;
}

}  // namespace Schema
