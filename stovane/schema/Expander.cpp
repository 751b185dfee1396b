#include "schema/Expander.h"

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::Expander>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::Expander;

constexpr const char* UNIQUE_ID_TAG = ",E:";

}  // namespace

Expander::Expander(const PassThru::Address& address)
    : SchemaDevice(TOLKForwardDevice(), ConcretePassThruDevice(address))
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_EXPANDER));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_DEVICE_NUMBER, Common::printfText("%u", unsigned{getDeviceNumber()})));
}

std::uint16_t Expander::getDeviceNumber() const
{
    return PassThru::deviceNumber(getPassThruAddress());
}

bool Expander::IsSameKey(const Expander& other) const
{
    return PassThru::isSameTarget(getPassThruAddress(), other.getPassThruAddress());
}

Common::string Expander::pUniqueIDImpl() const
{
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + Common::printfText("%u", unsigned{getDeviceNumber()});
}

}  // namespace Schema
