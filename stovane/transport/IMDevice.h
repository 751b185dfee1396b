#pragma once

#include "transport/IMRequest.h"

// The face of a drive reached only through the information manager.
class IMDevice {
public:
    // Sends the request; true when it was carried and answered with SCSI status 0.
    virtual bool sendRequest(IMRequest& request) = 0;
    virtual ~IMDevice() = default;
};
