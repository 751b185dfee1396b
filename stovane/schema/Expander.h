#pragma once

#include <cstdint>

#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/PassThruAddress.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"
#include "transport/ConcretePassThruDevice.h"

namespace Schema {

class Expander;
using VisitorExpander = DeviceVisitor<Expander>;

// A SAS expander that an array controller reports as one of its physical LUNs; its phys are
// its children. Controller commands go up to the controller; SCSI commands reach the
// expander through the controller's pass-through. Its identity is its 8-byte LUN address.
class Expander
    : public SchemaDevice<Expander, Core::DeviceComposite, 1, TOLKForwardDevice, ConcretePassThruDevice> {
public:
    // From the three address words (copied): the controller's SCSI handle and the two words
    // of the LUN address. Publishes the type and the device number.
    explicit Expander(const PassThru::Address& address);
    Expander(const Expander& other) = default;
    Expander& operator=(const Expander&) = delete;
    ~Expander() override = default;

    // The drive number of the expander, computed from its LUN address.
    std::uint16_t getDeviceNumber() const;

    // The same expander when the LUN addresses are equal; the handles are not compared.
    bool IsSameKey(const Expander& other) const;
    // The owner's ID, ",E:" and the device number; without an owner the own part alone.
    Common::string pUniqueIDImpl() const override;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::Expander>::sm_operations;
