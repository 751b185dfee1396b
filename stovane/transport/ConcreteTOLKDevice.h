#pragma once

#include "transport/IMHandle.h"
#include "transport/TOLKDevice.h"

#include <cstdint>
#include <map>

// Sends controller commands of the legacy command set to the controller behind an
// information-manager handle, and remembers per opcode the reply size the command layer
// last used.
class ConcreteTOLKDevice : public TOLKDevice {
public:
    // The address byte is 0 for a controller in the server and 1 for the controller of an
    // external storage system; the two words are its logical-drive and physical-drive limits.
    ConcreteTOLKDevice(const IMHandle& handle, const std::uint8_t& location, const std::uint16_t& maxLogicalDrives,
                       const std::uint16_t& maxPhysicalDrives);

    std::uint8_t getControllerLocation() override;
    std::uint16_t getMaxLogicalDrives() override;
    std::uint16_t getMaxPhysicalDrives() override;
    bool sendRequest(TolkRequest& request) override;
    std::uint32_t getTransferSize(const std::uint8_t& opcode) override;
    void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) override;

    IMHandle getHandle() const;
    void setHandle(const IMHandle& handle);

private:
    IMHandle m_handle;
    std::uint8_t m_location;
    std::uint16_t m_maxLogicalDrives;
    std::uint16_t m_maxPhysicalDrives;
    std::map<std::uint8_t, std::uint32_t> m_transferSizes;
};
