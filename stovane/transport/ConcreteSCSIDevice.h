#pragma once

#include "transport/IMHandle.h"
#include "transport/SCSIDevice.h"

#include <cstdint>

// Sends SCSI commands to the device behind its own information-manager handle.
class ConcreteSCSIDevice : public SCSIDevice {
public:
    // Milliseconds between registering the logical drive anew and the controller scan.
    static constexpr std::uint32_t RESCAN_PAUSE_MILLISECONDS = 100;

    explicit ConcreteSCSIDevice(const IMHandle& handle);

    // The message forms of the directions (1 and 3) go only to a device that accepts
    // controller messages; to any other nothing is sent and the send fails with both
    // statuses 0.
    bool sendRequest(ScsiRequest& request) override;
    std::uint32_t getMaxTransferLength() override;
    // Makes the operating system register the device's logical drive anew, then sends the
    // controller scan command; true when both succeeded.
    bool rescan() override;

    IMHandle getHandle() const;
    void setHandle(const IMHandle& handle);

private:
    // Whether the device accepts controller messages; a failed read lands in the
    // request's low-level status.
    bool acceptsMessages(ScsiRequest& request);

    IMHandle m_handle;
};
