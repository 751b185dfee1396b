#pragma once

#include "common/Any.h"
#include "common/DefaultAllocator.h"
#include "common/Map.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/AttributeSource.h"
#include "core/AttributeValue.h"

namespace Core {

class Device;

// The settings of one event source, by name.
using EventSourceAttributes = Common::map<Common::string, AttributeValue, Common::DefaultAllocator>;
// A value that the subscribing application stores with a subscription; the event machinery
// keeps it with the subscription and never reads it.
using EventContext = Common::shared_ptr<Common::Any>;

// Anything that reports events.
class EventSource {
public:
    virtual ~EventSource() = default;
};

// Receives event records.
class EventSubscriber {
public:
    virtual ~EventSubscriber() = default;
    // One event record; it lives for this call only, so a subscriber copies what it keeps.
    // Called on the thread of the source that detected the change.
    virtual void PublishEvent(const AttributeSource& event) = 0;
};

// An event source that watches devices for subscribers.
class DeviceEventSource : public EventSource {
public:
    ~DeviceEventSource() override = default;
    // Whether the source watches this device.
    virtual bool IsSourceFor(Common::shared_ptr<Device> device) = 0;
    // Begins the watch of the device, or joins the running one, for the subscriber.
    virtual void Start(EventSourceAttributes& attributes, Common::shared_ptr<Device> device,
                       Common::shared_ptr<EventSubscriber> subscriber, EventContext context) = 0;
    // Ends the subscriber's watch of the device; a call that matches nothing does nothing.
    virtual void Stop(Common::shared_ptr<Device> device, Common::shared_ptr<EventSubscriber> subscriber) = 0;
};

// Marks the producers of event records.
class EventPublisher {
public:
    virtual ~EventPublisher() = default;
};

}  // namespace Core

// Makes the instances of one event source class.
class EventSourceCreatorBase {
public:
    virtual ~EventSourceCreatorBase() = default;
    // A new source; the caller owns it.
    virtual Core::EventSource* Create() = 0;
};

template <class Source>
class EventSourceCreator : public EventSourceCreatorBase {
public:
    Core::EventSource* Create() override { return new Source(); }
};
