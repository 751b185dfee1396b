#pragma once

#include <atomic>
#include <memory>

#include "common/List.h"
#include "common/Pair.h"
#include "common/SharedPtr.h"
#include "common/Thread.h"
#include "core/EventSource.h"

namespace Core {
class Device;
}

// The subscribers of one watch with the context each gave, in the order added.
using EventWatchSubscription = Common::pair<Common::shared_ptr<Core::EventSubscriber>, Core::EventContext>;
using EventWatchSubscriptions = Common::list<EventWatchSubscription>;
// True while a watch runs; cleared to make its runner end. Shared between threads.
using EventWatchRunning = std::atomic<bool>;

// The watch of one device by a device event source: the body that runs on the watch's
// thread, the thread, and what the two share. The thread is joined before the record and
// its runner are destroyed.
struct EventSourceWatch {
    std::unique_ptr<Common::Synchronization::Threadable> runner;
    std::unique_ptr<Common::Synchronization::Thread> thread;
    Common::shared_ptr<EventWatchRunning> running;
    Common::shared_ptr<Core::Device> device;
    Common::shared_ptr<EventWatchSubscriptions> subscriptions;
};
