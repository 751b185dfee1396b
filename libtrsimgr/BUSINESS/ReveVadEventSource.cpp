#include "libtrsimgr/BUSINESS/ReveVadEventSource.h"

#include <algorithm>
#include <system_error>

#include "libtrsimgr/DATA/LibraryLog.h"
#include "libtrsimgr/DATA/OsInterface.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadCodes.h"

using namespace ReveVad;
using OperatingSystem::MutexHolder;

namespace {

ReveVadThreadSafeSharedPtr<OperatingSystem::TimeService> timeService()
{
    return OperatingSystem::OsInterface::instance()->createTimeService();
}

} // namespace

ReveVadEventSource::ReveVadEventSource() : m_lock(OperatingSystem::OsInterface::instance()->createMutex()) {}

ReveVadEventSource::~ReveVadEventSource()
{
    stopEventThread();
}

std::uint32_t ReveVadEventSource::period() const
{
    MutexHolder lock(*m_lock);
    return m_period;
}

bool ReveVadEventSource::eventThreadRunning() const
{
    MutexHolder lock(*m_lock);
    return m_threadRunning;
}

std::uint32_t ReveVadEventSource::registerEvent(REVEVAD_REG_EVENT* registration)
{
    MutexHolder lock(*m_lock);
    const bool duplicate = std::any_of(m_entries.begin(), m_entries.end(), [registration](const RegistryEntry& entry) {
        return entry.registration.kind == registration->kind && entry.registration.context == registration->context;
    });
    if (duplicate)
        return Result::invalidRequest;
    const REVEVAD_TIME now = timeService()->time();
    boost::shared_ptr<MemoryManaged> snapshot;
    if (!produceEvents(boost::shared_ptr<MemoryManaged>(), snapshot, registration))
        return Result::invalidRequest;
    m_entries.push_back({*registration, snapshot, now});
    const std::uint32_t interval = registration->intervalSeconds;
    m_period = std::min(m_period, interval);
    if (m_entries.size() == 1)
        KickOffEventThread();
    return Result::success;
}

std::uint32_t ReveVadEventSource::deregisterEvent(REVEVAD_DEREG_EVENT* deregistration)
{
    MutexHolder lock(*m_lock);
    const auto entry = std::find_if(m_entries.begin(), m_entries.end(), [deregistration](const RegistryEntry& e) {
        return e.registration.kind == deregistration->kind && e.registration.context == deregistration->context;
    });
    if (entry == m_entries.end())
        return Result::invalidRequest;
    if (entry->registration.intervalSeconds == m_period)
        m_period = periodAfterRemoval;
    m_entries.erase(entry);
    return Result::success;
}

// Under the registration lock. A thread still running its cycles is kept serving; otherwise a
// new one starts, after the one that ended is joined.
void ReveVadEventSource::KickOffEventThread()
{
    m_serving = true;
    if (m_threadRunning || m_stopping)
        return;
    if (m_thread.joinable())
        m_thread.join();
    try {
        m_thread = std::thread(&ReveVadEventSource::funcEventThread, this);
        m_threadRunning = true;
    } catch (const std::system_error&) {
        OperatingSystem::LogLine(__LINE__) << "ReveVadEventSource: the event thread could not be started.";
    }
}

void ReveVadEventSource::funcEventThread()
{
    const ReveVadThreadSafeSharedPtr<OperatingSystem::TimeService> time = timeService();
    m_lock->Take();
    while (!m_stopping) {
        const std::uint32_t period = m_period;
        const REVEVAD_TIME cycleStart = time->time();
        if (m_entries.empty())
            m_serving = false;
        serveDueEntries(*time);
        m_lock->Release();
        const std::int64_t remaining = static_cast<std::int64_t>(period) - time->secElapsed(cycleStart);
        time->sleep(static_cast<int>(std::max<std::int64_t>(remaining, shortestPause)), m_wake);
        m_lock->Take();
        if (!m_serving)
            break;
    }
    m_threadRunning = false;
    m_lock->Release();
}

// An entry is due on the cycle at which waiting one more period would overshoot its interval.
void ReveVadEventSource::serveDueEntries(const OperatingSystem::TimeService& time)
{
    for (RegistryEntry& entry : m_entries) {
        const auto elapsed = static_cast<std::uint32_t>(time.secElapsed(entry.lastCheck));
        if (elapsed + m_period < entry.registration.intervalSeconds)
            continue;
        entry.lastCheck = time.time();
        boost::shared_ptr<MemoryManaged> next;
        produceEvents(entry.snapshot, next, &entry.registration);
        entry.snapshot = next;
    }
}

void ReveVadEventSource::stopEventThread()
{
    {
        MutexHolder lock(*m_lock);
        m_stopping = true;
        m_entries.clear();
    }
    m_wake.raise();
    if (!m_thread.joinable())
        return;
    if (m_thread.get_id() == std::this_thread::get_id())
        m_thread.detach();
    else
        m_thread.join();
}
