#pragma once

#include <cstdint>

#include "transport/TOLKDevice.h"
#include "transport/TolkRequest.h"

// Makes a device below a controller a TOLKDevice: every call goes to the device's parent,
// which may forward again, up to the first device with a controller channel of its own.
// Without a parent that is a TOLKDevice the getters answer 0, nothing is sent (false) and
// no transfer size is remembered.
class TOLKForwardDevice : public TOLKDevice {
public:
    std::uint8_t getControllerLocation() override;
    std::uint16_t getMaxLogicalDrives() override;
    std::uint16_t getMaxPhysicalDrives() override;
    bool sendRequest(TolkRequest& request) override;
    std::uint32_t getTransferSize(const std::uint8_t& opcode) override;
    void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) override;
    ~TOLKForwardDevice() override = default;
};
