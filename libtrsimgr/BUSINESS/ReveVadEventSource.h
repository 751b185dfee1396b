#pragma once

#include <cstdint>
#include <list>
#include <thread>

#include <boost/shared_ptr.hpp>

#include "libtrsimgr/DATA/Clock.h"
#include "libtrsimgr/DATA/MemoryManaged.h"
#include "libtrsimgr/DATA/OsServices.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadEventRecords.h"

// Keeps event registrations (a kind, an interval, a callback and a context; kind and context
// identify one) and runs one event thread while any exists. Each cycle of the thread serves
// the registrations that are due, asking produceEvents for the changes since each one's last
// check; it then sleeps for the shortest interval registered (the period). Callbacks run on
// the event thread, one after the other, with the registration lock held: a callback must
// not register or deregister.
//
// The thread ends after a cycle that found no registration and one more sleep; a
// registration in that sleep keeps it going, so one thread serves at a time. Before the
// source goes, its owner stops the thread (stopEventThread): the thread is woken and joined.
class ReveVadEventSource {
public:
    struct RegistryEntry {
        ReveVad::REVEVAD_REG_EVENT registration;
        boost::shared_ptr<MemoryManaged> snapshot; // the state of the last check
        ReveVad::REVEVAD_TIME lastCheck;
    };

    // The period before any registration.
    static constexpr std::uint32_t initialPeriod = 100000;
    // The period after the registration whose interval was the period is removed.
    static constexpr std::uint32_t periodAfterRemoval = 10000;
    // The shortest pause between two cycles, so that a period of 0 neither spins nor starves
    // registration of the lock.
    static constexpr int shortestPause = 1;

    ReveVadEventSource();
    virtual ~ReveVadEventSource();
    ReveVadEventSource(const ReveVadEventSource&) = delete;
    ReveVadEventSource& operator=(const ReveVadEventSource&) = delete;

    // 0, or 0x80000005 for a registration of the same kind and context, or one whose kind
    // produceEvents refuses. The first check only gives the starting snapshot.
    std::uint32_t registerEvent(ReveVad::REVEVAD_REG_EVENT* registration);
    // 0, or 0x80000005 when no such registration exists.
    std::uint32_t deregisterEvent(ReveVad::REVEVAD_DEREG_EVENT* deregistration);

    // Fills `next` with the state after a check and reports the changes since `previous`
    // (empty on a first check) to the registration's callback; false for an unknown kind.
    virtual bool produceEvents(boost::shared_ptr<MemoryManaged> previous, boost::shared_ptr<MemoryManaged>& next,
                               ReveVad::REVEVAD_REG_EVENT* registration) = 0;

    std::uint32_t period() const;
    // Whether an event thread runs its cycles (a test and diagnostic aid).
    bool eventThreadRunning() const;

protected:
    // Wakes the event thread and waits for its end; registrations are dropped. Called by the
    // owner before the parts the thread reaches go away, and by this destructor.
    void stopEventThread();
    // The handle handed to callbacks as the event's source: the null handle of the root.
    void* sourceHandle() const { return nullptr; }

private:
    void KickOffEventThread();
    void funcEventThread();
    void serveDueEntries(const OperatingSystem::TimeService& time);

    boost::shared_ptr<OperatingSystem::Mutex> m_lock;
    std::list<RegistryEntry> m_entries;
    std::uint32_t m_period = initialPeriod;
    // Under the registration lock: a thread runs its cycles; it goes on serving after its
    // next sleep; the source is stopping.
    bool m_threadRunning = false;
    bool m_serving = false;
    bool m_stopping = false;
    std::thread m_thread;
    OperatingSystem::WakeSignal m_wake;
};
