#pragma once

#include <cstdint>

#include "common/String.h"
#include "core/Device.h"
#include "schema/PassThruAddress.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"
#include "transport/ConcretePassThruDevice.h"

namespace Schema {

class ExternalArrayController;
using VisitorExternalArrayController = DeviceVisitor<ExternalArrayController>;

// The array controller of an external storage system as a local array controller reports it
// among its physical LUNs: a leaf below the local controller, to which its controller
// commands are forwarded, and a SCSI target behind the local controller's pass-through.
// Its identity is its 8-byte LUN address.
class ExternalArrayController : public SchemaDevice<ExternalArrayController, Core::Device, 3, TOLKForwardDevice,
                                                    ConcretePassThruDevice> {
public:
    // From the three address words (copied): the local controller's SCSI handle and the two
    // words of the LUN address. Publishes the type and the port number as device number.
    explicit ExternalArrayController(const PassThru::Address& address);
    ExternalArrayController(const ExternalArrayController& other) = default;
    ExternalArrayController& operator=(const ExternalArrayController&) = delete;
    ~ExternalArrayController() override = default;

    // The port number: the first byte of the LUN address.
    std::uint8_t getPort() const;

    // The same controller when the LUN addresses are equal; the handles are not compared.
    bool IsSameKey(const ExternalArrayController& other) const;
    // The owner's ID, ",EAC:" and the port number; without an owner the own part alone.
    Common::string pUniqueIDImpl() const override;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::ExternalArrayController>::sm_operations;
