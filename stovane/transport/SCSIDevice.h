#pragma once

#include "transport/ScsiRequest.h"

#include <cstdint>

// The face through which SCSI commands reach a drive, an enclosure, an expander or a
// storage system.
class SCSIDevice {
public:
    // Sends the request; true when it was carried and answered with SCSI status 0. The data
    // buffer is filled or read for at most the data length.
    virtual bool sendRequest(ScsiRequest& request) = 0;
    // The largest transfer in bytes a command may ask of the device; 0 means no limit.
    virtual std::uint32_t getMaxTransferLength() = 0;
    virtual bool rescan() = 0;
    virtual ~SCSIDevice() = default;
};
