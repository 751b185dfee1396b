#pragma once

#include <cstdint>

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceComposite.h"
#include "schema/SchemaDevice.h"
#include "transport/IMHandle.h"
#include "transport/ConcreteIMDevice.h"
#include "transport/ConcreteSCSIDevice.h"

namespace Schema {

class NonVantisPhysicalDrive;
using VisitorNonVantisPhysicalDrive = DeviceVisitor<NonVantisPhysicalDrive>;

// A SAS or SATA drive of a controller outside the array-controller family, its child. SCSI
// and information-manager requests go over the handle of its own drive object. Its identity
// is its world-wide identifier, which discovery sets before handing it over; a drive that
// has none is known by its handle, so that two such drives never merge.
class NonVantisPhysicalDrive
    : public SchemaDevice<NonVantisPhysicalDrive, Core::DeviceComposite, 129, ConcreteSCSIDevice, ConcreteIMDevice> {
public:
    // Publishes the type only; the identifier starts empty.
    explicit NonVantisPhysicalDrive(const IMHandle& handle);
    NonVantisPhysicalDrive(const NonVantisPhysicalDrive& other) = default;
    NonVantisPhysicalDrive& operator=(const NonVantisPhysicalDrive&) = delete;
    ~NonVantisPhysicalDrive() override = default;

    // Replaces the identifier; publishes nothing.
    void setWWID(const Common::string& wwid);
    Common::string getWWID() const { return m_wwid; }

    // The kept drive takes over the rediscovered one's attributes and private attributes and
    // nothing else: its own are removed here, the twin's published by the parent afterwards.
    void UpdateFrom(const Common::shared_ptr<Core::Device>& twin) override;
    // Drives with identifiers are the same when the identifiers are equal texts
    // (case-sensitive); a drive without one is the same only as a drive without one over the
    // same handle.
    bool IsSameKey(const NonVantisPhysicalDrive& other) const;
    // "NONVTPD:" and the identifier, or for a drive without one "NONVTPD:HANDLE:" and the
    // handle in hexadecimal; no parent part.
    Common::string pUniqueIDImpl() const override;

private:
    IMHandle handle() const { return ConcreteSCSIDevice::getHandle(); }

    Common::string m_wwid;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::NonVantisPhysicalDrive>::sm_operations;
