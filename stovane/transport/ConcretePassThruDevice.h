#pragma once

#include "transport/IMHandle.h"
#include "transport/SCSIDevice.h"

#include <array>
#include <cstdint>

// Sends SCSI commands to a target behind a controller, which passes them on. The address is
// three 32-bit words: the controller's information-manager handle, then the target's 8-byte
// address as that controller reports it.
class ConcretePassThruDevice : public SCSIDevice {
public:
    using Address = std::array<std::uint32_t, 3>;
    static_assert(sizeof(Address) == 12, "the address is read as one 12-byte block");

    // Without a controller handle: every send fails without reaching the router.
    ConcretePassThruDevice();
    explicit ConcretePassThruDevice(const Address& address);

    bool sendRequest(ScsiRequest& request) override;
    std::uint32_t getMaxTransferLength() override;
    bool rescan() override;

    // Handle in bytes 0 to 3, the target's address in bytes 4 to 11.
    const Address& getPassThruAddress() const;
    void setPassThruAddress(const Address& address);

private:
    IMHandle controllerHandle() const;

    Address m_address;
};
