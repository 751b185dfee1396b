#include "operations/control/IMEventThread.h"

#include "common/SynchronizationClock.h"
#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "core/EventRefreshPredicate.h"
#include "interface/MAVEModNames.h"
#include "operations/cache/CacheOperationSupport.h"
#include "operations/control/EventRegistrationRecords.h"
#include "transport/CacheSettings.h"
#include "transport/CachedObjectAccess.h"

namespace {

using Mutex = Common::Synchronization::RecursiveProcessMutex;
using Lock = Common::Synchronization::ScopedMutexLock<Mutex>;
namespace DeviceNames = Interface::MAVEMod::Device;

// The library's root object.
constexpr IMHandle ROOT_HANDLE = 0;
constexpr std::uint32_t MILLISECONDS_PER_SECOND = 1000;
constexpr std::uint32_t EVENT_KINDS[] = {Operations::EVENT_KIND_TOPOLOGY_CHANGE, Operations::EVENT_KIND_FIRMWARE_EVENT};

Common::string AttributeText(const Core::Device& device, const char* name)
{
    Common::shared_ptr<Core::Device::Mutex> mutex = device.GetMutex();
    Common::Synchronization::ScopedMutexLock<Core::Device::Mutex> lock(*mutex);
    return device.GetValueFor(name);
}

} // namespace

// Both locks are never destroyed, so that a thread still running while the process exits
// can take them.
Common::shared_ptr<Mutex> GetSourceMutex()
{
    static const auto* const mutex = new Common::shared_ptr<Mutex>(new Mutex);
    return *mutex;
}

Common::shared_ptr<Mutex> GetEventFlagMutex()
{
    static const auto* const mutex = new Common::shared_ptr<Mutex>(new Mutex);
    return *mutex;
}

std::uint32_t IMEventCallBack(std::uint32_t, void*, void*, void* context)
{
    static_cast<IMEventThread*>(context)->RaiseEvent();
    return 0;
}

IMEventThread::IMEventThread(const Common::shared_ptr<EventWatchRunning>& running,
                             const std::atomic<std::uint32_t>* delayTolerance,
                             const Common::shared_ptr<Core::Device>& device,
                             const Common::shared_ptr<EventWatchSubscriptions>& subscribers)
    : m_running(running), m_delayTolerance(delayTolerance), m_device(device), m_subscribers(subscribers)
{
}

void IMEventThread::RaiseEvent()
{
    const Common::shared_ptr<Mutex> mutex = GetEventFlagMutex();
    const Lock lock(*mutex);
    m_eventPending.store(true);
}

// A root or a snapshot device that cannot be found leaves nothing to refresh: the thread then
// only clears the notifications until its stop.
void IMEventThread::operator()()
{
    Register(m_delayTolerance->load() / MILLISECONDS_PER_SECOND);
    const DevicePtr root = FindRoot();
    const DevicePtr snapshotRoot = root ? root->CloneTree() : DevicePtr();
    const DevicePtr snapshot = root.get() == m_device.get() ? snapshotRoot : FindSnapshotDevice(snapshotRoot);
    while (m_running->load() && IsInLiveTree()) {
        if (!WaitForEvent()) {
            break;
        }
        if (!IsInLiveTree()) {
            break;
        }
        if (snapshot) {
            Refresh(snapshot);
        } else {
            ClearEvent();
        }
    }
    Deregister();
    if (snapshotRoot) {
        snapshotRoot->Reset();
    }
}

// The results are not looked at: without the library the thread is never notified and
// only waits for its stop.
void IMEventThread::Register(std::uint32_t intervalSeconds)
{
    Operations::EventRegistrationRecord record{0, intervalSeconds, &IMEventCallBack, this};
    for (const std::uint32_t kind : EVENT_KINDS) {
        record.kind = kind;
        std::uint32_t size = sizeof record;
        CacheMod::cacheModSetObjectInfo(ROOT_HANDLE, Operations::SET_CODE_REGISTER_EVENT, 0, &record, &size);
    }
}

void IMEventThread::Deregister()
{
    Operations::EventDeregistrationRecord record{0, this};
    for (const std::uint32_t kind : EVENT_KINDS) {
        record.kind = kind;
        std::uint32_t size = sizeof record;
        CacheMod::cacheModSetObjectInfo(ROOT_HANDLE, Operations::SET_CODE_DEREGISTER_EVENT, 0, &record, &size);
    }
}

EventDelta::DevicePtr IMEventThread::FindRoot() const
{
    Core::DeviceFinder finder(m_device);
    finder.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_TYPE, Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_UP);
}

EventDelta::DevicePtr IMEventThread::FindSnapshotDevice(const DevicePtr& snapshotRoot) const
{
    if (!snapshotRoot) {
        return snapshotRoot;
    }
    Core::DeviceFinder finder(snapshotRoot);
    finder.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_UNIQUE_ID,
                                        AttributeText(*m_device, DeviceNames::ATTR_NAME_UNIQUE_ID)));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

bool IMEventThread::IsInLiveTree() const
{
    return m_device->HasParent() ||
           AttributeText(*m_device, DeviceNames::ATTR_NAME_TYPE) == Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
}

bool IMEventThread::WaitForEvent() const
{
    while (m_running->load()) {
        if (m_eventPending.load()) {
            return true;
        }
        Common::Synchronization::sleep(POLL_MILLISECONDS);
    }
    return false;
}

// Notifications that come while the refresh runs are covered by it and cleared with it.
void IMEventThread::Refresh(const DevicePtr& snapshot)
{
    const Common::shared_ptr<Mutex> sourceMutex = GetSourceMutex();
    const Lock sourceLock(*sourceMutex);
    const DevicePtr before = snapshot->CloneTree();
    DropCachedReplies(snapshot);
    Core::EventRefreshPredicate predicate;
    snapshot->Reenumerate(predicate);
    for (const EventWatchSubscription& subscription : *m_subscribers) {
        PublishDelta(subscription.first, before, snapshot);
    }
    ++m_refreshes;
    const Common::shared_ptr<Mutex> flagMutex = GetEventFlagMutex();
    const Lock flagLock(*flagMutex);
    m_eventPending.store(false);
    if (before) {
        before->Reset();
    }
}

// The command cache would answer the refresh with the replies stored before the change: the
// stored replies of every controller in the copy are dropped first.
void IMEventThread::DropCachedReplies(const DevicePtr& device)
{
    using CacheOperations::DeviceKind;
    const DeviceKind kind = CacheOperations::kindOf(*device);
    if (kind == DeviceKind::ArrayController || kind == DeviceKind::StorageSystem) {
        const IMHandle handle = CacheOperations::tolkHandleOf(*device);
        if (handle != 0) {
            CacheMod::cacheModClearDeviceCaches(handle, true);
        }
    }
    for (auto child = device->BeginChild(); child != device->EndChild(); ++child) {
        DropCachedReplies(*child);
    }
}

void IMEventThread::ClearEvent()
{
    const Common::shared_ptr<Mutex> mutex = GetEventFlagMutex();
    const Lock lock(*mutex);
    m_eventPending.store(false);
}
