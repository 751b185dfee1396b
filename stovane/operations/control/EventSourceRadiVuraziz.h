#pragma once

#include <atomic>
#include <cstdint>
#include <list>

#include "common/SharedPtr.h"
#include "core/EventSource.h"
#include "core/EventSourceWatch.h"

// The information-manager event source: it reports the device-tree changes that the library
// signals. It accepts only the root of the device tree and runs one event thread
// (IMEventThread) per watched device, however many subscribers share it.
class EventSourceRadiVuraziz : public Core::DeviceEventSource {
public:
    // The delay tolerance while no start has set one, in milliseconds.
    static constexpr std::uint32_t DELAY_TOLERANCE_NOT_SET = 300001;

    EventSourceRadiVuraziz();
    EventSourceRadiVuraziz(const EventSourceRadiVuraziz&) = delete;
    EventSourceRadiVuraziz& operator=(const EventSourceRadiVuraziz&) = delete;
    // Ends the threads still running, so that none outlives the source.
    ~EventSourceRadiVuraziz() override;

    bool IsSourceFor(Common::shared_ptr<Core::Device> device) override;
    // Reads the delay tolerance setting, then joins the device's thread or starts one.
    void Start(Core::EventSourceAttributes& attributes, Common::shared_ptr<Core::Device> device,
               Common::shared_ptr<Core::EventSubscriber> subscriber, Core::EventContext context) override;
    // Removes every entry of the subscriber from the device's record and ends the thread when
    // none is left. The thread is waited for after the source lock is given back: its refresh
    // takes that lock.
    void Stop(Common::shared_ptr<Core::Device> device, Common::shared_ptr<Core::EventSubscriber> subscriber) override;

    std::uint32_t GetDelayTolerance() const { return m_delayTolerance.load(); }
    // The number of devices watched.
    std::size_t GetRecordCount();

private:
    using Records = std::list<EventSourceWatch>;

    Records::iterator FindRecord(const Common::shared_ptr<Core::Device>& device);
    void UpdateDelayTolerance(Core::EventSourceAttributes& attributes);
    void StartRecord(const Common::shared_ptr<Core::Device>& device, const EventWatchSubscription& subscription);
    static void EndRecords(Records& ended);

    std::atomic<std::uint32_t> m_delayTolerance;
    Records m_records;
};
