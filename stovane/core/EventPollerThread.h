#pragma once

#include <atomic>
#include <cstdint>

#include "common/SharedPtr.h"
#include "common/Thread.h"
#include "core/CloneConsumer.h"
#include "core/EventDelta.h"
#include "core/EventSourceWatch.h"

namespace Core {
class Device;
}

// The body of a tree-delta watch. It keeps a private copy of the whole tree, refreshes the
// copy of the watched device at the poll interval and hands the difference between the copy
// before and after each refresh to every subscriber of the watch. The live tree is never
// re-enumerated. It ends when its running flag is cleared or the watched device leaves the
// live tree.
class EventPollerThread : public Common::Synchronization::Threadable, public EventDelta, public Core::CloneConsumer {
public:
    EventPollerThread(const Common::shared_ptr<EventWatchRunning>& running, const std::atomic<std::uint32_t>* interval,
                      const Common::shared_ptr<Core::Device>& device,
                      const Common::shared_ptr<EventWatchSubscriptions>& subscriptions);
    ~EventPollerThread() override = default;

    void operator()() override;

private:
    // The root of the live tree, found upward from the watched device.
    DevicePtr FindLiveRoot() const;
    // The copy of the watched device inside the copied tree, found by its unique id; the
    // copy root itself when the root is watched.
    DevicePtr FindWorkingDevice(const DevicePtr& copyRoot) const;
    // The watched device still has a parent, or is the root.
    bool IsInLiveTree() const;
    // Waits for the poll interval; false when the running flag was cleared meanwhile.
    bool Wait() const;
    // Copies, refreshes and compares the working device under the source lock.
    void Poll(const DevicePtr& working);

    Common::shared_ptr<EventWatchRunning> m_running;
    const std::atomic<std::uint32_t>* m_interval;
    Common::shared_ptr<Core::Device> m_device;
    Common::shared_ptr<EventWatchSubscriptions> m_subscriptions;
};
