#pragma once

#include "common/String.h"
#include "core/Device.h"
#include "schema/SCSIForwardDevice.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"

namespace Schema {

class Initiator;
using VisitorInitiator = DeviceVisitor<Initiator>;

// A host port as an external storage system sees it, a leaf below the storage system, to
// which its controller and SCSI requests are forwarded. Its identity is the initiator id
// attribute, which the constructor publishes and later discoveries may merge into it.
class Initiator : public SchemaDevice<Initiator, Core::Device, 1, TOLKForwardDevice, SCSIForwardDevice> {
public:
    // Publishes the type and the initiator id.
    explicit Initiator(const Common::string& initiatorId);
    Initiator(const Initiator& other) = default;
    Initiator& operator=(const Initiator&) = delete;
    ~Initiator() override = default;

    // The identifier given at construction.
    const Common::string& getInitiatorId() const { return m_initiatorId; }

    // Decided on attributes alone: any device typed as an initiator whose initiator id
    // attribute equals this one's is the same device, whatever its class; a device without
    // the attribute, on either side, is the same as nothing.
    bool IsSameDevice(const Core::Device* other) const override;
    bool IsSameKey(const Initiator& other) const { return IsSameDevice(&other); }
    // The owner's ID, ",I:" and the initiator id attribute (empty when absent); without an
    // owner the own part alone.
    Common::string pUniqueIDImpl() const override;

private:
    Common::string m_initiatorId;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::Initiator>::sm_operations;
