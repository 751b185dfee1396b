#include "core/EventSourceManager.h"

#include "core/Device.h"
#include "core/EventSourceCreatorRegistry.h"

namespace {

using Lock = Common::Synchronization::ScopedMutexLock<EventSourceCreatorRegistry::Mutex>;

// The running device source registered under the name; null when there is none.
Core::DeviceEventSource* DeviceSourceNamed(const Common::string& name)
{
    EventSourceRecord* record = nullptr;
    if (!EventSourceCreatorRegistry::Find(name, record)) {
        return nullptr;
    }
    return dynamic_cast<Core::DeviceEventSource*>(record->instance.get());
}

}  // namespace

Common::shared_ptr<EventSourceManager> EventSourceManager::Create(const Configuration& configuration)
{
    Common::shared_ptr<EventSourceCreatorRegistry::Mutex> mutex = EventSourceCreatorRegistry::GetMutex();
    Lock lock(*mutex);
    return Common::shared_ptr<EventSourceManager>(new EventSourceManager(configuration));
}

EventSourceManager::EventSourceManager(const Configuration& configuration) : m_configuration(configuration)
{
    Common::shared_ptr<EventSourceCreatorRegistry::Mutex> mutex = EventSourceCreatorRegistry::GetMutex();
    Lock lock(*mutex);
    for (const auto& source : m_configuration) {
        EventSourceRecord* record = nullptr;
        if (!EventSourceCreatorRegistry::Find(source.first, record)) {
            continue;
        }
        if (record->useCount == 0) {
            record->instance.reset(record->creator->Create());
        }
        ++record->useCount;
    }
}

EventSourceManager::~EventSourceManager()
{
    Common::shared_ptr<EventSourceCreatorRegistry::Mutex> mutex = EventSourceCreatorRegistry::GetMutex();
    Lock lock(*mutex);
    for (const auto& source : m_configuration) {
        EventSourceRecord* record = nullptr;
        if (!EventSourceCreatorRegistry::Find(source.first, record)) {
            continue;
        }
        if (auto* deviceSource = dynamic_cast<Core::DeviceEventSource*>(record->instance.get())) {
            for (const Subscription& subscription : m_subscriptions) {
                if (deviceSource->IsSourceFor(subscription.first)) {
                    deviceSource->Stop(subscription.first, subscription.second);
                }
            }
        }
        if (record->useCount > 0 && --record->useCount == 0) {
            record->instance.reset();
        }
    }
}

bool EventSourceManager::IsEventSourceFor(Common::shared_ptr<Core::Device> device)
{
    Common::shared_ptr<EventSourceCreatorRegistry::Mutex> mutex = EventSourceCreatorRegistry::GetMutex();
    Lock lock(*mutex);
    for (const auto& source : m_configuration) {
        Core::DeviceEventSource* deviceSource = DeviceSourceNamed(source.first);
        if (deviceSource != nullptr && deviceSource->IsSourceFor(device)) {
            return true;
        }
    }
    return false;
}

void EventSourceManager::Subscribe(Common::shared_ptr<Core::Device> device,
                                   Common::shared_ptr<Core::EventSubscriber> subscriber, Core::EventContext context)
{
    Common::shared_ptr<EventSourceCreatorRegistry::Mutex> mutex = EventSourceCreatorRegistry::GetMutex();
    Lock lock(*mutex);
    for (auto& source : m_configuration) {
        Core::DeviceEventSource* deviceSource = DeviceSourceNamed(source.first);
        if (deviceSource == nullptr || !deviceSource->IsSourceFor(device)) {
            continue;
        }
        m_subscriptions.push_back(Subscription(device, subscriber));
        deviceSource->Start(source.second, device, subscriber, context);
    }
}
