#pragma once

#include "common/List.h"
#include "common/SharedPtr.h"

namespace Core {

class Device;
class DeviceAssociation;

using ChildIterator = Common::ListIterator<Common::shared_ptr<Device>>;
using AssociationIterator = Common::ListIterator<Common::shared_ptr<DeviceAssociation>>;

// Receives devices: a parent its children, an association its members.
class DeviceSubscriber {
public:
    virtual ~DeviceSubscriber() = default;
    virtual bool PublishDevice(const Common::shared_ptr<Device>& device) = 0;
    virtual ChildIterator UnpublishDevice(const Common::shared_ptr<Device>& device) = 0;
};

// Receives a device's named associations.
class DeviceAssociationSubscriber {
public:
    virtual ~DeviceAssociationSubscriber() = default;
    virtual bool PublishAssociation(const Common::shared_ptr<DeviceAssociation>& association) = 0;
    virtual AssociationIterator UnpublishAssociation(const Common::shared_ptr<DeviceAssociation>& association) = 0;
};

}  // namespace Core
