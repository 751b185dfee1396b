#pragma once

#include "transport/IMHandle.h"
#include "transport/SCSIDevice.h"
#include "transport/TOLKDevice.h"

#include <cstddef>
#include <cstdint>

// Sends SCSI commands to an enclosure target of a controller, each wrapped into the
// controller's 16-byte 0xC5 vendor command. It carries SCSI requests only: as a TOLKDevice
// every query answers 0, sends fail and no transfer size is remembered.
class ConcreteC5PassThroughDevice : public TOLKDevice, public SCSIDevice {
public:
    static constexpr std::uint8_t WRAPPER_OPCODE = 0xC5;
    static constexpr std::size_t WRAPPER_SIZE = 16;
    // The request's command block follows the opcode, the target and one zero byte.
    static constexpr std::size_t WRAPPED_CDB_OFFSET = 3;
    static constexpr std::size_t MAX_WRAPPED_CDB_LENGTH = WRAPPER_SIZE - WRAPPED_CDB_OFFSET;

    ConcreteC5PassThroughDevice(const IMHandle& controllerHandle, const std::uint8_t& target);

    std::uint8_t getControllerLocation() override;
    std::uint16_t getMaxLogicalDrives() override;
    std::uint16_t getMaxPhysicalDrives() override;
    bool sendRequest(TolkRequest& request) override;
    std::uint32_t getTransferSize(const std::uint8_t& opcode) override;
    void setTransferSize(const std::uint8_t& opcode, const std::uint32_t& size) override;

    // A command block longer than MAX_WRAPPED_CDB_LENGTH does not fit the wrapper: it is
    // refused with low-level status "invalid request" and nothing is sent.
    bool sendRequest(ScsiRequest& request) override;
    std::uint32_t getMaxTransferLength() override;
    bool rescan() override;

    IMHandle getHandle() const;
    void setHandle(const IMHandle& handle);

private:
    IMHandle m_handle;
    std::uint8_t m_target;
};
