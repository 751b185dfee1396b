#pragma once

#include "common/DefaultAllocator.h"
#include "common/List.h"
#include "common/Map.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "common/String.h"
#include "core/EventSource.h"

namespace Core {
class Device;
}

// Instantiates the event sources that its configuration names, subscribes (device,
// subscriber) pairs to every source that watches the device, and stops them all when it
// is destroyed. Managers naming the same source share one instance of it.
class EventSourceManager {
public:
    // Source name to the settings handed to that source.
    using Configuration = Common::map<Common::string, Core::EventSourceAttributes, Common::DefaultAllocator>;
    using Subscription = Common::pair<Common::shared_ptr<Core::Device>, Common::shared_ptr<Core::EventSubscriber>>;

    static Common::shared_ptr<EventSourceManager> Create(const Configuration& configuration);

    explicit EventSourceManager(const Configuration& configuration);
    EventSourceManager(const EventSourceManager&) = delete;
    EventSourceManager& operator=(const EventSourceManager&) = delete;
    ~EventSourceManager();

    // Whether any configured source watches the device.
    bool IsEventSourceFor(Common::shared_ptr<Core::Device> device);
    // Starts every configured source that watches the device for the subscriber.
    void Subscribe(Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::EventSubscriber> subscriber,
                   Core::EventContext context);

private:
    Configuration m_configuration;
    // One entry for every source started, in the order made.
    Common::list<Subscription> m_subscriptions;
};
