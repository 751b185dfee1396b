#include "schema/ExternalArrayController.h"

#include <cstddef>

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::ExternalArrayController>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::ExternalArrayController;

constexpr const char* UNIQUE_ID_TAG = ",EAC:";
// The port is the first byte of the LUN address.
constexpr std::size_t PORT_BYTE = PassThru::TARGET_OFFSET;

}  // namespace

ExternalArrayController::ExternalArrayController(const PassThru::Address& address)
    : SchemaDevice(TOLKForwardDevice(), ConcretePassThruDevice(address))
{
    PublishAttribute(
        Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_EXTERNAL_ARRAY_CONTROLLER));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_DEVICE_NUMBER, Common::printfText("%u", unsigned{getPort()})));
}

std::uint8_t ExternalArrayController::getPort() const
{
    return PassThru::addressByte(getPassThruAddress(), PORT_BYTE);
}

bool ExternalArrayController::IsSameKey(const ExternalArrayController& other) const
{
    return PassThru::isSameTarget(getPassThruAddress(), other.getPassThruAddress());
}

Common::string ExternalArrayController::pUniqueIDImpl() const
{
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + Common::printfText("%u", unsigned{getPort()});
}

}  // namespace Schema
