#include "core/EventPollerThread.h"

#include "common/ProcessMutex.h"
#include "common/SynchronizationClock.h"
#include "core/Device.h"
#include "core/DeviceFinder.h"
#include "core/EventRefreshPredicate.h"
#include "core/EventSourceMAVEModTreeDelta.h"
#include "core/WallClock.h"
#include "interface/MAVEModNames.h"

namespace {

namespace DeviceNames = Interface::MAVEMod::Device;

// A poll waits in steps of this length, so that a stop is seen soon.
constexpr std::uint32_t WAIT_STEP_MILLISECONDS = 100;
constexpr std::int64_t MILLISECONDS_PER_SECOND = 1000;

Common::string AttributeText(const Core::Device& device, const char* name)
{
    Common::shared_ptr<Core::Device::Mutex> mutex = device.GetMutex();
    Common::Synchronization::ScopedMutexLock<Core::Device::Mutex> lock(*mutex);
    return device.GetValueFor(name);
}

}  // namespace

EventPollerThread::EventPollerThread(const Common::shared_ptr<EventWatchRunning>& running,
                                     const std::atomic<std::uint32_t>* interval,
                                     const Common::shared_ptr<Core::Device>& device,
                                     const Common::shared_ptr<EventWatchSubscriptions>& subscriptions)
    : m_running(running), m_interval(interval), m_device(device), m_subscriptions(subscriptions)
{
}

// Setting up and ending touch the live tree and hold no lock of the source; only each poll
// holds the source lock.
void EventPollerThread::operator()()
{
    const DevicePtr root = FindLiveRoot();
    const DevicePtr copyRoot = root ? root->CloneTree() : DevicePtr();
    const DevicePtr working = root.get() == m_device.get() ? copyRoot : FindWorkingDevice(copyRoot);
    while (working && m_running->load() && IsInLiveTree()) {
        if (!Wait()) {
            break;
        }
        if (IsInLiveTree()) {
            Poll(working);
        }
    }
    if (copyRoot) {
        copyRoot->Reset();
    }
}

EventDelta::DevicePtr EventPollerThread::FindLiveRoot() const
{
    Core::DeviceFinder finder(m_device);
    finder.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_TYPE, Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_UP);
}

EventDelta::DevicePtr EventPollerThread::FindWorkingDevice(const DevicePtr& copyRoot) const
{
    if (!copyRoot) {
        return copyRoot;
    }
    Core::DeviceFinder finder(copyRoot);
    finder.AddCriterion(Core::Attribute(DeviceNames::ATTR_NAME_UNIQUE_ID,
                                        AttributeText(*m_device, DeviceNames::ATTR_NAME_UNIQUE_ID)));
    return finder.FindFirst(Core::DeviceFinder::DIRECTION_DOWN);
}

bool EventPollerThread::IsInLiveTree() const
{
    return m_device->HasParent() ||
           AttributeText(*m_device, DeviceNames::ATTR_NAME_TYPE) == Interface::MAVEMod::ModRoot::ATTR_VALUE_TYPE_MOD_ROOT;
}

// The calendar clock counts whole seconds: the wait ends at the first step at which the
// whole seconds passed reach the interval. A clock set back counts as no time passed.
bool EventPollerThread::Wait() const
{
    const std::int64_t interval = m_interval->load();
    Core::WallClock& clock = Core::currentWallClock();
    const std::int64_t start = clock.secondsSinceEpoch();
    while (m_running->load()) {
        const std::int64_t elapsed = clock.secondsSinceEpoch() - start;
        if (elapsed > 0 && elapsed * MILLISECONDS_PER_SECOND >= interval) {
            return true;
        }
        Common::Synchronization::sleep(WAIT_STEP_MILLISECONDS);
    }
    return false;
}

void EventPollerThread::Poll(const DevicePtr& working)
{
    Common::shared_ptr<EventSourceMAVEModTreeDelta::Mutex> mutex = EventSourceMAVEModTreeDelta::GetMutex();
    Common::Synchronization::ScopedMutexLock<EventSourceMAVEModTreeDelta::Mutex> lock(*mutex);
    if (!m_running->load()) {
        return;
    }
    const DevicePtr oldCopy = working->CloneTree();
    Core::EventRefreshPredicate predicate;
    working->Reenumerate(predicate);
    for (const EventWatchSubscription& subscription : *m_subscriptions) {
        PublishDelta(subscription.first, oldCopy, working);
    }
    if (oldCopy) {
        oldCopy->Reset();
    }
}
