#pragma once

#include "transport/TolkRequest.h"

#include <cstdint>

// The face through which controller commands of the legacy command set reach a controller.
class TOLKDevice {
public:
    // Logical-drive and physical-drive limits at or below which the short payload forms apply.
    static constexpr std::uint16_t LOGICAL_DRIVE_THRESHOLD = 32;
    static constexpr std::uint16_t PHYSICAL_DRIVE_THRESHOLD = 128;

    // Where the controller is: 0 in the server, 1 in an external storage system. Non-zero
    // means physical-drive address words are sent with their four bytes reversed.
    virtual std::uint8_t getControllerLocation() = 0;
    // The controller's logical-drive limit.
    virtual std::uint16_t getMaxLogicalDrives() = 0;
    // The controller's physical-drive limit.
    virtual std::uint16_t getMaxPhysicalDrives() = 0;
    // Sends the request; true when it was carried and answered with SCSI status 0.
    virtual bool sendRequest(TolkRequest& request) = 0;
    // The reply size remembered for the opcode on this device, 0 when none.
    virtual std::uint32_t getTransferSize(const std::uint8_t& opcode) = 0;
    virtual void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) = 0;
    virtual ~TOLKDevice() = default;
};
