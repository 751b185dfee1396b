#include "core/EventSourceMAVEModTreeDelta.h"

#include <iterator>

#include "common/NumberParsing.h"
#include "core/Device.h"
#include "core/EventPollerThread.h"
#include "interface/MAVEModNames.h"

namespace {

using Lock = Common::Synchronization::ScopedMutexLock<EventSourceMAVEModTreeDelta::Mutex>;

bool IsTreeRoot(const Common::shared_ptr<Core::Device>& device)
{
    Common::shared_ptr<Core::Device::Mutex> mutex = device->GetMutex();
    Common::Synchronization::ScopedMutexLock<Core::Device::Mutex> lock(*mutex);
    return device->HasAttributeAndIs(Interface::MAVEMod::Device::ATTR_NAME_TYPE,
                                     Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT);
}

}  // namespace

EventSourceMAVEModTreeDelta::EventSourceMAVEModTreeDelta() : m_pollInterval(POLL_INTERVAL_NOT_SET) {}

EventSourceMAVEModTreeDelta::~EventSourceMAVEModTreeDelta()
{
    Watches ended;
    {
        Common::shared_ptr<Mutex> mutex = GetMutex();
        Lock lock(*mutex);
        ended.splice(ended.end(), m_watches);
    }
    EndWatches(ended);
}

// Never destroyed, so that a source released while the process exits can still take it.
Common::shared_ptr<EventSourceMAVEModTreeDelta::Mutex> EventSourceMAVEModTreeDelta::GetMutex()
{
    static const auto* const mutex = new Common::shared_ptr<Mutex>(new Mutex);
    return *mutex;
}

bool EventSourceMAVEModTreeDelta::IsSourceFor(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<Mutex> mutex = GetMutex();
    Lock lock(*mutex);
    return device && IsTreeRoot(device);
}

void EventSourceMAVEModTreeDelta::Start(Core::EventSourceAttributes& attributes, Common::shared_ptr<Core::Device> device,
                                        Common::shared_ptr<Core::EventSubscriber> subscriber, Core::EventContext context)
{
    Common::shared_ptr<Mutex> mutex = GetMutex();
    Lock lock(*mutex);
    UpdatePollInterval(attributes);
    if (!device || !subscriber) {
        return;
    }
    const EventWatchSubscription subscription(subscriber, context);
    Watches::iterator watch = FindWatch(device);
    if (watch != m_watches.end()) {
        watch->subscriptions->push_back(subscription);
        return;
    }
    BeginWatch(device, subscription);
}

void EventSourceMAVEModTreeDelta::Stop(Common::shared_ptr<Core::Device> device,
                                       Common::shared_ptr<Core::EventSubscriber> subscriber)
{
    Watches ended;
    {
        Common::shared_ptr<Mutex> mutex = GetMutex();
        Lock lock(*mutex);
        Watches::iterator watch = FindWatch(device);
        if (watch == m_watches.end()) {
            return;
        }
        EventWatchSubscriptions& subscriptions = *watch->subscriptions;
        for (auto entry = subscriptions.begin(); entry != subscriptions.end();) {
            entry = entry->first.get() == subscriber.get() ? subscriptions.erase(entry) : std::next(entry);
        }
        if (!subscriptions.empty()) {
            return;
        }
        ended.splice(ended.end(), m_watches, watch);
    }
    EndWatches(ended);
}

std::size_t EventSourceMAVEModTreeDelta::GetWatchCount()
{
    Common::shared_ptr<Mutex> mutex = GetMutex();
    Lock lock(*mutex);
    return m_watches.size();
}

EventSourceMAVEModTreeDelta::Watches::iterator EventSourceMAVEModTreeDelta::FindWatch(
    const Common::shared_ptr<Core::Device>& device)
{
    Watches::iterator watch = m_watches.begin();
    while (watch != m_watches.end() && !(device && watch->device->IsSameDevice(device.get()))) {
        ++watch;
    }
    return watch;
}

// A missing, empty, zero or non-numeric setting leaves the interval as it is; otherwise the
// first setting sets it and later ones may only lower it.
void EventSourceMAVEModTreeDelta::UpdatePollInterval(Core::EventSourceAttributes& attributes)
{
    const Common::string text =
        attributes[Interface::MAVEMod::EventSourceTreeDelta::ATTR_NAME_POLL_INTERVAL_DELAY].toString();
    const std::uint32_t interval = Common::toNumber<std::uint32_t>(text);
    const std::uint32_t current = m_pollInterval.load();
    if (interval != 0 && (interval < current || current == POLL_INTERVAL_NOT_SET)) {
        m_pollInterval.store(interval);
    }
}

void EventSourceMAVEModTreeDelta::BeginWatch(const Common::shared_ptr<Core::Device>& device,
                                             const EventWatchSubscription& subscription)
{
    EventSourceWatch& watch = m_watches.emplace_back();
    watch.running.reset(new EventWatchRunning(true));
    watch.device = device;
    watch.subscriptions.reset(new EventWatchSubscriptions);
    watch.subscriptions->push_back(subscription);
    watch.runner.reset(new EventPollerThread(watch.running, &m_pollInterval, device, watch.subscriptions));
    watch.thread.reset(new Common::Synchronization::Thread(*watch.runner));
}

void EventSourceMAVEModTreeDelta::EndWatches(Watches& ended)
{
    for (EventSourceWatch& watch : ended) {
        watch.running->store(false);
    }
    for (EventSourceWatch& watch : ended) {
        watch.thread->join();
        watch.thread.reset();
        watch.runner.reset();
    }
}
