#pragma once

#include <cstdint>

#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/SchemaDevice.h"
#include "transport/IMHandle.h"
#include "transport/ConcreteSCSIDevice.h"

namespace Schema {

class HostBusAdapter;
using VisitorHostBusAdapter = DeviceVisitor<HostBusAdapter>;

// A host adapter that is not an array controller (Fibre Channel, SAS or another SCSI host
// adapter), directly below the root; the enclosures found behind it are its children. SCSI
// commands go over the handle of its adapter object.
//
// Its identity is composed from the attributes discovery publishes on it, so they must all
// be in place before it is handed to the root: the world-wide port name, else slot and
// access identifier, else the first SAS address, else the PCI location. An adapter that
// carries none of them is known by its handle, so that two such adapters never merge.
class HostBusAdapter : public SchemaDevice<HostBusAdapter, Core::DeviceComposite, 1, ConcreteSCSIDevice> {
public:
    // Publishes the type only.
    explicit HostBusAdapter(const IMHandle& handle);
    HostBusAdapter(const HostBusAdapter& other) = default;
    HostBusAdapter& operator=(const HostBusAdapter&) = delete;
    ~HostBusAdapter() override = default;

    // The same adapter when the unique IDs, computed afresh from both adapters' current
    // attributes, are equal texts. Takes the two locks one after the other.
    bool IsSameKey(const HostBusAdapter& other) const;
    // "HBA:" and the adapter's key; no parent part.
    Common::string pUniqueIDImpl() const override;

private:
    // The key the attributes give; empty when they give none.
    Common::string attributeKey() const;
    Common::string sasAddressKey() const;
    Common::string pciLocationKey() const;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::HostBusAdapter>::sm_operations;
