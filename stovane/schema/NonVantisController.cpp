#include "schema/NonVantisController.h"

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/HandleText.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::NonVantisController>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::NonVantisController;

constexpr const char* UNIQUE_ID_TAG = "NONVTC:";

}  // namespace

NonVantisController::NonVantisController(const IMHandle& handle, const Common::string& key)
    : SchemaDevice(ConcreteIMDevice(handle), ConcreteSCSIDevice(handle)), m_key(key)
{
    PublishAttribute(
        Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_NON_VANTIS_CONTROLLER));
}

Common::string NonVantisController::makeKey(std::uint8_t bus, std::uint8_t device, std::uint8_t function,
                                            const IMHandle& handle)
{
    if (bus == 0 && device == 0 && function == 0) {
        return handleText(handle);
    }
    return Common::printfText("%02X%02X%02X", unsigned{bus}, unsigned{device}, unsigned{function});
}

void NonVantisController::UpdateFrom(const Common::shared_ptr<Core::Device>&)
{
    ClearAttributes();
}

Common::string NonVantisController::pUniqueIDImpl() const
{
    return UNIQUE_ID_TAG + m_key;
}

}  // namespace Schema
