#include "core/DeviceAssociation.h"

#include "core/Device.h"

namespace Core {

DeviceAssociation::DeviceAssociation(const Common::string& name) : m_name(name) {}

Common::string DeviceAssociation::GetName() const
{
    return m_name;
}

ChildIterator DeviceAssociation::BeginDevice()
{
    return m_devices.begin();
}

ChildIterator DeviceAssociation::EndDevice()
{
    return m_devices.end();
}

std::uint32_t DeviceAssociation::GetDeviceCount() const
{
    return static_cast<std::uint32_t>(m_devices.size());
}

bool DeviceAssociation::PublishDevice(const Common::shared_ptr<Device>& device)
{
    m_devices.push_back(device);
    return true;
}

ChildIterator DeviceAssociation::UnpublishDevice(const Common::shared_ptr<Device>& device)
{
    for (ChildIterator position = m_devices.begin(); position != m_devices.end(); ++position) {
        if (position->get() == device.get()) {
            return m_devices.erase(position);
        }
    }
    return m_devices.end();
}

}  // namespace Core
