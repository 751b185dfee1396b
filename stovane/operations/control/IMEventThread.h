#pragma once

#include <atomic>
#include <cstdint>

#include "common/ProcessMutex.h"
#include "common/SharedPtr.h"
#include "common/Thread.h"
#include "core/CloneConsumer.h"
#include "core/EventDelta.h"
#include "core/EventSourceWatch.h"

namespace Core {
class Device;
}

// The two process-wide locks of the information-manager events: the source lock (every
// start, stop and source test of the information-manager event sources, and each refresh of
// their threads) and the event-flag lock (the library's callback and the refresh that clears
// the flag). When both are held, the source lock is taken first.
Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> GetSourceMutex();
Common::shared_ptr<Common::Synchronization::RecursiveProcessMutex> GetEventFlagMutex();

// The library's notification: marks the event thread that the context points to as having an
// event pending. Always 0.
std::uint32_t IMEventCallBack(std::uint32_t kind, void* source, void* report, void* context);

// Watches one device of the live tree for the information-manager event source. It registers
// for the library's topology-change and firmware events, keeps a private copy of the tree,
// and each time a notification has come re-enumerates the copy and hands every subscriber the
// differences between the copy before and after. The live tree is never re-enumerated. It ends
// when its running flag is cleared or the watched device has left the live tree, removing both
// registrations.
class IMEventThread : public Common::Synchronization::Threadable, public EventDelta, public Core::CloneConsumer {
public:
    // How long the thread sleeps between two looks at its flags, in milliseconds.
    static constexpr std::uint32_t POLL_MILLISECONDS = 100;

    IMEventThread(const Common::shared_ptr<EventWatchRunning>& running, const std::atomic<std::uint32_t>* delayTolerance,
                  const Common::shared_ptr<Core::Device>& device,
                  const Common::shared_ptr<EventWatchSubscriptions>& subscribers);
    ~IMEventThread() override = default;

    void operator()() override;

    void RaiseEvent();
    bool IsEventPending() const { return m_eventPending.load(); }
    // The number of refreshes done so far.
    std::uint32_t GetRefreshCount() const { return m_refreshes.load(); }

private:
    void Register(std::uint32_t intervalSeconds);
    void Deregister();
    DevicePtr FindRoot() const;
    DevicePtr FindSnapshotDevice(const DevicePtr& snapshotRoot) const;
    // The watched device is still attached to a parent, or is the root.
    bool IsInLiveTree() const;
    // Sleeps until an event is pending; false when the running flag was cleared meanwhile.
    bool WaitForEvent() const;
    void Refresh(const DevicePtr& snapshot);
    void ClearEvent();
    static void DropCachedReplies(const DevicePtr& device);

    Common::shared_ptr<EventWatchRunning> m_running;
    const std::atomic<std::uint32_t>* m_delayTolerance;
    Common::shared_ptr<Core::Device> m_device;
    Common::shared_ptr<EventWatchSubscriptions> m_subscribers;
    std::atomic<bool> m_eventPending{false};
    std::atomic<std::uint32_t> m_refreshes{0};
};
