#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"

namespace Core {

class Device;

// Learns that a device is about to be re-enumerated.
class DeviceEventSubscriber {
public:
    virtual ~DeviceEventSubscriber() = default;
    virtual void OnDeviceEvent(Common::shared_ptr<Device> device) = 0;
};

// Hands a device to its subscribers, in subscription order.
class DeviceEventPublisher {
public:
    DeviceEventPublisher() = default;
    DeviceEventPublisher(const DeviceEventPublisher&) = delete;
    DeviceEventPublisher& operator=(const DeviceEventPublisher&) = delete;
    virtual ~DeviceEventPublisher() = default;

    // Adds the subscriber unless the same object is subscribed already.
    void Subscribe(const Common::shared_ptr<DeviceEventSubscriber>& subscriber);
    bool IsSubscribed(const Common::shared_ptr<DeviceEventSubscriber>& subscriber) const;
    void Publish(const Common::shared_ptr<Device>& device);

private:
    Common::list<Common::shared_ptr<DeviceEventSubscriber>> m_subscribers;
};

}  // namespace Core
