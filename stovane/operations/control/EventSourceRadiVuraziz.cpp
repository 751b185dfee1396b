#include "operations/control/EventSourceRadiVuraziz.h"

#include <iterator>

#include "common/NumberParsing.h"
#include "common/ProcessMutex.h"
#include "core/Device.h"
#include "interface/StorageControlNames.h"
#include "operations/control/IMEventThread.h"
#include "schema/ModRoot.h"

namespace {

using Mutex = Common::Synchronization::RecursiveProcessMutex;
using Lock = Common::Synchronization::ScopedMutexLock<Mutex>;

} // namespace

EventSourceRadiVuraziz::EventSourceRadiVuraziz() : m_delayTolerance(DELAY_TOLERANCE_NOT_SET) {}

EventSourceRadiVuraziz::~EventSourceRadiVuraziz()
{
    Records ended;
    {
        const Common::shared_ptr<Mutex> mutex = GetSourceMutex();
        const Lock lock(*mutex);
        ended.splice(ended.end(), m_records);
    }
    EndRecords(ended);
}

bool EventSourceRadiVuraziz::IsSourceFor(Common::shared_ptr<Core::Device> device)
{
    const Common::shared_ptr<Mutex> mutex = GetSourceMutex();
    const Lock lock(*mutex);
    return dynamic_cast<Schema::ModRoot*>(device.get()) != nullptr;
}

void EventSourceRadiVuraziz::Start(Core::EventSourceAttributes& attributes, Common::shared_ptr<Core::Device> device,
                                   Common::shared_ptr<Core::EventSubscriber> subscriber, Core::EventContext context)
{
    const Common::shared_ptr<Mutex> mutex = GetSourceMutex();
    const Lock lock(*mutex);
    UpdateDelayTolerance(attributes);
    if (!device) {
        return;
    }
    const EventWatchSubscription subscription(subscriber, context);
    const Records::iterator record = FindRecord(device);
    if (record != m_records.end()) {
        record->subscriptions->push_back(subscription);
        return;
    }
    StartRecord(device, subscription);
}

void EventSourceRadiVuraziz::Stop(Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::EventSubscriber> subscriber)
{
    Records ended;
    {
        const Common::shared_ptr<Mutex> mutex = GetSourceMutex();
        const Lock lock(*mutex);
        const Records::iterator record = FindRecord(device);
        if (record == m_records.end()) {
            return;
        }
        EventWatchSubscriptions& subscribers = *record->subscriptions;
        for (auto entry = subscribers.begin(); entry != subscribers.end();) {
            entry = entry->first.get() == subscriber.get() ? subscribers.erase(entry) : std::next(entry);
        }
        if (!subscribers.empty()) {
            return;
        }
        ended.splice(ended.end(), m_records, record);
    }
    EndRecords(ended);
}

std::size_t EventSourceRadiVuraziz::GetRecordCount()
{
    const Common::shared_ptr<Mutex> mutex = GetSourceMutex();
    const Lock lock(*mutex);
    return m_records.size();
}

EventSourceRadiVuraziz::Records::iterator EventSourceRadiVuraziz::FindRecord(const Common::shared_ptr<Core::Device>& device)
{
    Records::iterator record = m_records.begin();
    while (record != m_records.end() && !(device && record->device->IsSameDevice(device.get()))) {
        ++record;
    }
    return record;
}

// The first start sets the tolerance to what it asks (0 when it asks nothing); later starts
// may only lower it, and never to 0.
void EventSourceRadiVuraziz::UpdateDelayTolerance(Core::EventSourceAttributes& attributes)
{
    const auto setting = attributes.find(Interface::StorageMod::EventSourceRadiVuraziz::ATTR_NAME_DELAY_TOLERANCE);
    const Common::string text = setting == attributes.end() ? Common::string() : setting->second.toString();
    const auto requested = Common::toNumber<std::uint32_t>(text);
    const std::uint32_t current = m_delayTolerance.load();
    if ((requested != 0 && requested < current) || current == DELAY_TOLERANCE_NOT_SET) {
        m_delayTolerance.store(requested);
    }
}

void EventSourceRadiVuraziz::StartRecord(const Common::shared_ptr<Core::Device>& device,
                                         const EventWatchSubscription& subscription)
{
    EventSourceWatch& record = m_records.emplace_back();
    record.running.reset(new EventWatchRunning(true));
    record.device = device;
    record.subscriptions.reset(new EventWatchSubscriptions);
    record.subscriptions->push_back(subscription);
    record.runner.reset(new IMEventThread(record.running, &m_delayTolerance, device, record.subscriptions));
    record.thread.reset(new Common::Synchronization::Thread(*record.runner));
}

void EventSourceRadiVuraziz::EndRecords(Records& ended)
{
    for (EventSourceWatch& record : ended) {
        record.running->store(false);
    }
    for (EventSourceWatch& record : ended) {
        record.thread->join();
        record.thread.reset();
        record.runner.reset();
    }
}
