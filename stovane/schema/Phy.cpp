/*
 * Publishes a phy's type and number, builds its ID from that number and translates link-rate codes
 * into attribute values. The number is fixed at construction and serves as key, attribute and ID
 * part alike.
 */
#include "schema/Phy.h"

#include "common/PrintfText.h"
#include "interface/MAVEModNames.h"
#include "interface/StorageModNames.h"

template <>
DeviceOperationList DeviceOperationRegistry<Schema::Phy>::sm_operations{};

namespace Schema {

namespace {

namespace Names = Interface::StorageMod::Phy;

constexpr const char* UNIQUE_ID_TAG = ",PY:";

}  // namespace

Phy::Phy(const std::uint16_t& phyNumber) : m_phyNumber(phyNumber)
{
    PublishAttribute(Core::Attribute(Interface::MAVEMod::Device::ATTR_NAME_TYPE, Names::ATTR_VALUE_TYPE_PHY));
    PublishAttribute(Core::Attribute(Names::ATTR_NAME_PHY_NUMBER, Core::AttributeValue(m_phyNumber)));
}

Common::string Phy::decodeNegotiatedLinkRate(const std::uint8_t& code)
{
    // The listed codes have gaps: 0, 4 to 7 and everything above 10 end in the default, so a new
    // rate needs its own case.
    switch (code) {
    case 1:
        return Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_PHY_DISABLED;
    case 2:
        return Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_NEGOTIATION_FAILED;
    case 3:
        return Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_SATA_SPIN_UP_HOLD;
    case 8:
        return Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_1_5_GBPS;
    case 9:
        return Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_3_0_GBPS;
    case 10:
        return Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_6_0_GBPS;
    default:
        return Names::ATTR_VALUE_NEGOTIATED_LINK_RATE_UNKNOWN;
    }
}

Common::string Phy::pUniqueIDImpl() const
{
    // Phy 3 of a parent with the ID X becomes "X,PY:3".
    return ParentUniqueID() + UNIQUE_ID_TAG + Common::printfText("%u", m_phyNumber);
}

}  // namespace Schema
