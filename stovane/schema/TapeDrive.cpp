#include "schema/TapeDrive.h"

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::TapeDrive>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::TapeDrive;

constexpr const char* UNIQUE_ID_TAG = ",TD:";

}  // namespace

TapeDrive::TapeDrive(const IMHandle& handle, const std::uint16_t& deviceNumber)
    : SchemaDevice(TOLKForwardDevice(), ConcreteSCSIDevice(handle)), m_deviceNumber(deviceNumber)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_TAPE_DRIVE));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_DEVICE_NUMBER, Common::printfText("%u", unsigned{m_deviceNumber})));
}

Common::string TapeDrive::pUniqueIDImpl() const
{
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + Common::printfText("%u", unsigned{m_deviceNumber});
}

}  // namespace Schema
