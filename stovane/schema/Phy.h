#pragma once

#include <cstdint>

#include "common/String.h"
#include "core/Device.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"

namespace Schema {

class Phy;
using VisitorPhy = DeviceVisitor<Phy>;

// One SAS phy of a physical drive, an expander or an enclosure processor: a leaf whose
// identity is its number within its parent. Controller commands go up to the controller.
class Phy : public SchemaDevice<Phy, Core::Device, 1, TOLKForwardDevice> {
public:
    // Publishes the type and the phy number (held as a number, not a text).
    explicit Phy(const std::uint16_t& phyNumber);
    Phy(const Phy& other) = default;
    Phy& operator=(const Phy&) = delete;
    ~Phy() override = default;

    std::uint16_t getPhyNumber() const { return m_phyNumber; }

    // The negotiated-link-rate value of a SAS link-rate code; UNKNOWN for unlisted codes.
    static Common::string decodeNegotiatedLinkRate(const std::uint8_t& code);

    bool IsSameKey(const Phy& other) const { return m_phyNumber == other.m_phyNumber; }
    // The parent's ID, ",PY:" and the phy number; the tag and number alone without a parent.
    Common::string pUniqueIDImpl() const override;

private:
    std::uint16_t m_phyNumber;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::Phy>::sm_operations;
