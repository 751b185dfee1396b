#pragma once

#include <cstdint>

#include "transport/SCSIDevice.h"
#include "transport/ScsiRequest.h"

// Makes a device a SCSIDevice that hands every call to its parent, which may forward again.
// Without a parent that is a SCSIDevice nothing is sent (false), the transfer limit is 0
// and no rescan happens (false).
class SCSIForwardDevice : public SCSIDevice {
public:
    bool sendRequest(ScsiRequest& request) override;
    std::uint32_t getMaxTransferLength() override;
    bool rescan() override;
    ~SCSIForwardDevice() override = default;
};
