#include "schema/SEP.h"

#include <cstddef>
#include <cstdlib>
#include <iterator>

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"
#include "schema/OwningController.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::SEP>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::SEP;

constexpr const char* UNIQUE_ID_TAG = ",S:";

// Inquiry product identifiers (16 characters, space-padded, compared exactly) of the
// enclosures whose processors offer an optional feature, and the lowest firmware revision
// that offers it.
struct FeatureSupport {
    const char* const* products;
    std::size_t productCount;
    float minimumRevision;
};

constexpr const char* ZONING_PRODUCTS[] = {
    "VANTIS SAS ENC A",
    "VANTIS SAS ENC B",
    "VANTIS SAS ENC C",
};
constexpr const char* CONFIGURATION_MODE_PRODUCTS[] = {
    "VANTIS JBOD 12G ",
    "VANTIS JBOD 24G ",
};

constexpr FeatureSupport ZONING = {ZONING_PRODUCTS, std::size(ZONING_PRODUCTS), 3.1F};
constexpr FeatureSupport CONFIGURATION_MODE = {CONFIGURATION_MODE_PRODUCTS, std::size(CONFIGURATION_MODE_PRODUCTS), 2.0F};

// The type values in code order.
constexpr const char* SEP_TYPES[] = {
    Names::ATTR_VALUE_SEP_TYPE_SIMPLE,
    Names::ATTR_VALUE_SEP_TYPE_DIRECT_SGPIO,
    Names::ATTR_VALUE_SEP_TYPE_SGPIO_OVER_SMP,
    Names::ATTR_VALUE_SEP_TYPE_SSP,
    Names::ATTR_VALUE_SEP_TYPE_DIRECT_I2C,
};

bool isListedProduct(const FeatureSupport& feature, const Common::string& productId)
{
    for (std::size_t index = 0; index < feature.productCount; ++index) {
        if (productId == feature.products[index]) {
            return true;
        }
    }
    return false;
}

// The firmware revision as the number it starts with (0 when it starts with none), in single
// precision, so that revisions such as 3.1 and 3.10 compare equal to the minimum.
float revisionNumber(const Common::string& revision)
{
    return static_cast<float>(std::strtod(revision.c_str(), nullptr));
}

bool isFeatureSupported(const Core::Device& device, const FeatureSupport& feature)
{
    if (!device.HasAttribute(Names::ATTR_NAME_PRODUCT_ID) || !device.HasAttribute(Names::ATTR_NAME_FIRMWARE_REVISION)) {
        return false;
    }
    return isListedProduct(feature, device.GetValueFor(Names::ATTR_NAME_PRODUCT_ID)) &&
           revisionNumber(device.GetValueFor(Names::ATTR_NAME_FIRMWARE_REVISION)) >= feature.minimumRevision;
}

}  // namespace

SEP::SEP(const std::uint16_t& deviceNumber)
    : SchemaDevice(TOLKForwardDevice(), ConcretePassThruDevice()), m_deviceNumber(deviceNumber)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_SEP));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_DEVICE_NUMBER, Common::printfText("%u", unsigned{getDeviceNumber()})));
}

SEP::SEP(const PassThru::Address& address)
    : SchemaDevice(TOLKForwardDevice(), ConcretePassThruDevice(address)), m_deviceNumber(NO_DEVICE_NUMBER)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_SEP));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_DEVICE_NUMBER, Common::printfText("%u", unsigned{getDeviceNumber()})));
}

std::uint16_t SEP::getDeviceNumber() const
{
    const PassThru::Address& own = getPassThruAddress();
    return PassThru::isReachable(own) ? PassThru::deviceNumber(own) : m_deviceNumber;
}

Common::string SEP::decodeSepType(const std::uint8_t* code)
{
    if (code == nullptr || *code >= std::size(SEP_TYPES)) {
        return Names::ATTR_VALUE_SEP_TYPE_SIMPLE;
    }
    return SEP_TYPES[*code];
}

bool SEP::isZoningSupported() const
{
    return isFeatureSupported(*this, ZONING);
}

bool SEP::isConfigurationModeSupported() const
{
    return isFeatureSupported(*this, CONFIGURATION_MODE);
}

bool SEP::IsSameKey(const SEP& other) const
{
    if (m_deviceNumber != NO_DEVICE_NUMBER) {
        return m_deviceNumber == other.getDeviceNumber();
    }
    return PassThru::isSameTarget(getPassThruAddress(), other.getPassThruAddress());
}

Common::string SEP::pUniqueIDImpl() const
{
    return ownerUniqueID(*this) + UNIQUE_ID_TAG + Common::printfText("%u", unsigned{getDeviceNumber()});
}

}  // namespace Schema
