#pragma once

#include <cstdint>

#include "common/String.h"
#include "core/Device.h"
#include "schema/SchemaDevice.h"
#include "schema/TOLKForwardDevice.h"
#include "transport/ConcreteSCSIDevice.h"
#include "transport/IMHandle.h"

namespace Schema {

class TapeDrive;
using VisitorTapeDrive = DeviceVisitor<TapeDrive>;

// A tape drive attached to an array controller, a drive cage or a storage system: a leaf
// whose identity within its controller is its device number. Controller commands go up to
// the controller; SCSI commands go to the drive through its own information-manager handle.
class TapeDrive : public SchemaDevice<TapeDrive, Core::Device, 129, TOLKForwardDevice, ConcreteSCSIDevice> {
public:
    // Publishes the type and the device number.
    TapeDrive(const IMHandle& handle, const std::uint16_t& deviceNumber);
    TapeDrive(const TapeDrive& other) = default;
    TapeDrive& operator=(const TapeDrive&) = delete;
    ~TapeDrive() override = default;

    std::uint16_t getDeviceNumber() const { return m_deviceNumber; }

    bool IsSameKey(const TapeDrive& other) const { return m_deviceNumber == other.m_deviceNumber; }
    // The owning controller's ID, ",TD:" and the device number; cages take no part. Without
    // an owner (a detached clone) the own part alone.
    Common::string pUniqueIDImpl() const override;

private:
    std::uint16_t m_deviceNumber;
};

}  // namespace Schema

template <>
DeviceOperationList DeviceOperationRegistry<Schema::TapeDrive>::sm_operations;
