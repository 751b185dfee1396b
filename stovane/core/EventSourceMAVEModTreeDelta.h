#pragma once

#include <atomic>
#include <cstdint>
#include <list>

#include "common/ProcessMutex.h"
#include "common/SharedPtr.h"
#include "core/EventSource.h"
#include "core/EventSourceWatch.h"

// The tree-delta event source: it watches the root of the device tree by polling a private
// copy of the tree (see EventPollerThread), one watch and one poller thread per watched
// device, however many subscribers share the watch.
class EventSourceMAVEModTreeDelta : public Core::DeviceEventSource {
public:
    using Mutex = Common::Synchronization::RecursiveProcessMutex;

    // The poll interval while no start has set one, in milliseconds: a poller then waits
    // this long between polls.
    static constexpr std::uint32_t POLL_INTERVAL_NOT_SET = 300001;

    EventSourceMAVEModTreeDelta();
    EventSourceMAVEModTreeDelta(const EventSourceMAVEModTreeDelta&) = delete;
    EventSourceMAVEModTreeDelta& operator=(const EventSourceMAVEModTreeDelta&) = delete;
    // Ends the watches still running, so that no poller outlives the source.
    ~EventSourceMAVEModTreeDelta() override;

    // True for the root of the device tree only.
    bool IsSourceFor(Common::shared_ptr<Core::Device> device) override;
    // Reads the poll interval setting, then joins the device's watch or begins one.
    void Start(Core::EventSourceAttributes& attributes, Common::shared_ptr<Core::Device> device,
               Common::shared_ptr<Core::EventSubscriber> subscriber, Core::EventContext context) override;
    // Removes every subscription of the subscriber from the device's watch and ends the
    // watch when none is left.
    void Stop(Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::EventSubscriber> subscriber) override;

    // The lock of all tree-delta sources and pollers of the process.
    static Common::shared_ptr<Mutex> GetMutex();

    std::uint32_t GetPollInterval() const { return m_pollInterval.load(); }
    // The number of devices watched.
    std::size_t GetWatchCount();

private:
    using Watches = std::list<EventSourceWatch>;

    // The first watch of a device that the given device calls the same; the end when none.
    Watches::iterator FindWatch(const Common::shared_ptr<Core::Device>& device);
    void UpdatePollInterval(Core::EventSourceAttributes& attributes);
    void BeginWatch(const Common::shared_ptr<Core::Device>& device, const EventWatchSubscription& subscription);
    // Clears the running flags, then waits for the threads and deletes them and their
    // runners. Called without the source lock: a poller may need it to finish its poll.
    static void EndWatches(Watches& ended);

    std::atomic<std::uint32_t> m_pollInterval;
    Watches m_watches;
};
