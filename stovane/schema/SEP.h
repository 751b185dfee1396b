#pragma once

#include <cstdint>

#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/PassThruAddress.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"
#include "transport/ConcretePassThruDevice.h"

namespace Schema {

class SEP;
using VisitorSEP = DeviceVisitor<SEP>;

// The management processor of a storage enclosure, below its enclosure or directly below an
// array controller; its phys are its children. Controller commands go to its parent. A
// processor is known either by the device number its controller gives it, or by the
// pass-through address through which SCSI commands reach it (a processor known by number
// alone has no address, and SCSI commands to it fail without being sent).
class SEP : public SchemaDevice<SEP, Core::DeviceComposite, 1, TOLKForwardDevice, ConcretePassThruDevice> {
public:
    // The stored device number of a processor made from its address.
    static constexpr std::uint16_t NO_DEVICE_NUMBER = 0xFFFF;

    // Known by number: no address. Publishes the type and the number.
    explicit SEP(const std::uint16_t& deviceNumber);
    // Known by address (the three words copied). Publishes the type and the device number.
    explicit SEP(const PassThru::Address& address);
    SEP(const SEP& other) = default;
    SEP& operator=(const SEP&) = delete;
    ~SEP() override = default;

    // The stored number when the processor has no controller handle; otherwise the number
    // computed from its address.
    std::uint16_t getDeviceNumber() const;

    // The processor-type value of a type code; SIMPLE for unlisted codes.
    static Common::string decodeSepType(const std::uint8_t* code);

    // Whether zoning and configuration mode can be read and set: the product id is one of the
    // products that offer it and the firmware revision reaches the product's minimum.
    bool isZoningSupported() const;
    bool isConfigurationModeSupported() const;

    // A processor known by number is the same as any processor with that device number; one
    // known by address is the same as a processor with the same 8-byte address (the handles
    // are not compared). The test is thus not symmetric.
    bool IsSameKey(const SEP& other) const;
    // The owner's ID, ",S:" and the device number; without an owner the own part alone.
    Common::string pUniqueIDImpl() const override;

private:
    std::uint16_t m_deviceNumber;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::SEP>::sm_operations;
