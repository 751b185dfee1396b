#include "schema/Initiator.h"

#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::Initiator>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::Initiator;

constexpr const char* UNIQUE_ID_TAG = ",I:";

}  // namespace

Initiator::Initiator(const Common::string& initiatorId) : m_initiatorId(initiatorId)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_INITIATOR));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_INITIATOR_ID, m_initiatorId));
}

bool Initiator::IsSameDevice(const Core::Device* other) const
{
    return other != nullptr
        && other->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_INITIATOR)
        && HaveEqualAttribute(*this, *other, Names::ATTR_NAME_INITIATOR_ID);
}

Common::string Initiator::pUniqueIDImpl() const
{
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + GetValueFor(Names::ATTR_NAME_INITIATOR_ID);
}

}  // namespace Schema
