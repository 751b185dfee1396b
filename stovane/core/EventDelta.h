#pragma once

#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeSource.h"
#include "core/AttributeValue.h"
#include "core/EventSource.h"

namespace Core {
class Device;
}

// Turns the differences between an old and a new version of a device tree into event
// records of new, deleted and changed devices, and hands each record to a subscriber, one
// at a time and in walk order. It is a base of the event threads, which call it on
// themselves; it has no state and takes no lock of its own.
class EventDelta : public Core::AttributePublisher, public Core::EventPublisher {
public:
    using DevicePtr = Common::shared_ptr<Core::Device>;
    using SubscriberPtr = Common::shared_ptr<Core::EventSubscriber>;

    ~EventDelta() override = default;

    // Every difference between the two subtrees, pre-order: a device's events before its
    // children's. Either device may be empty.
    void PublishDelta(const SubscriberPtr& subscriber, const DevicePtr& oldDevice, const DevicePtr& newDevice);
    // The event of a device that exists on one side only; nothing when both or neither do.
    void PublishDeviceAddedOrRemoved(const SubscriberPtr& subscriber, const DevicePtr& oldDevice,
                                     const DevicePtr& newDevice);
    // One changed-device event per removed, changed or added attribute of the same device.
    void PublishDeviceChanges(const SubscriberPtr& subscriber, const DevicePtr& oldDevice, const DevicePtr& newDevice);
    // Builds one event record for the device and hands it to the subscriber. An empty
    // attribute name makes a new or deleted event, which carries the device's attributes.
    void PublishEvent(const SubscriberPtr& subscriber, const DevicePtr& device, const Common::string& qualifier,
                      const Common::string& attributeName, const Core::AttributeValue& oldValue,
                      const Core::AttributeValue& newValue);
};
