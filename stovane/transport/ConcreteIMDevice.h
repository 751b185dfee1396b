#pragma once

#include "transport/IMDevice.h"
#include "transport/IMHandle.h"

// Sends ATA commands, as 16-byte pass-through command blocks, to a drive known only to the
// information manager.
class ConcreteIMDevice : public IMDevice {
public:
    explicit ConcreteIMDevice(const IMHandle& handle);

    bool sendRequest(IMRequest& request) override;

    IMHandle getHandle() const;
    void setHandle(const IMHandle& handle);

private:
    IMHandle m_handle;
};
