#pragma once

#include <cstdint>

#include "common/List.h"
#include "common/LocalStaticAllocator.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/DeviceSubscriber.h"

namespace Core {

// One named association: a name and the devices it lists, in publication order.
class DeviceAssociation : public DeviceSubscriber,
                          public Common::LocalStaticAllocator<DeviceAssociation, 1000, Common::USE_GLOBAL_HEAP> {
public:
    explicit DeviceAssociation(const Common::string& name);
    DeviceAssociation(const DeviceAssociation&) = delete;
    DeviceAssociation& operator=(const DeviceAssociation&) = delete;
    ~DeviceAssociation() override = default;

    Common::string GetName() const;
    ChildIterator BeginDevice();
    ChildIterator EndDevice();
    std::uint32_t GetDeviceCount() const;

    // Appends the device; true.
    bool PublishDevice(const Common::shared_ptr<Device>& device) override;
    // Removes the first entry that is the given object and answers the position after it;
    // the end position, with the list unchanged, when it is not listed.
    ChildIterator UnpublishDevice(const Common::shared_ptr<Device>& device) override;

private:
    Common::string m_name;
    Common::list<Common::shared_ptr<Device>> m_devices;
};

}  // namespace Core
