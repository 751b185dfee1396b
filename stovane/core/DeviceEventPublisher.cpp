#include "core/DeviceEventPublisher.h"

#include "core/Device.h"

namespace Core {

void DeviceEventPublisher::Subscribe(const Common::shared_ptr<DeviceEventSubscriber>& subscriber)
{
    if (!IsSubscribed(subscriber)) {
        m_subscribers.push_back(subscriber);
    }
}

bool DeviceEventPublisher::IsSubscribed(const Common::shared_ptr<DeviceEventSubscriber>& subscriber) const
{
    for (const Common::shared_ptr<DeviceEventSubscriber>& present : m_subscribers) {
        if (present.get() == subscriber.get()) {
            return true;
        }
    }
    return false;
}

void DeviceEventPublisher::Publish(const Common::shared_ptr<Device>& device)
{
    for (const Common::shared_ptr<DeviceEventSubscriber>& subscriber : m_subscribers) {
        subscriber->OnDeviceEvent(device);
    }
}

}  // namespace Core
