#include "common/ProcessMutex.h"

namespace Common::Synchronization {

void ProcessMutex::lock()
{
    m_mutex.lock();
}

void ProcessMutex::unlock()
{
    m_mutex.unlock();
}

bool ProcessMutex::tryLock()
{
    return m_mutex.try_lock();
}

bool RecursiveProcessMutex::reenter(std::thread::id caller)
{
    if (!m_held || m_owner != caller) {
        return false;
    }
    ++m_count;
    return true;
}

void RecursiveProcessMutex::take(std::thread::id caller)
{
    m_held = true;
    m_count = 1;
    m_owner = caller;
}

void RecursiveProcessMutex::lock()
{
    const std::thread::id caller = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(m_guard);
    if (reenter(caller)) {
        return;
    }
    m_released.wait(guard, [this] { return !m_held; });
    take(caller);
}

bool RecursiveProcessMutex::tryLock()
{
    const std::thread::id caller = std::this_thread::get_id();
    std::lock_guard<std::mutex> guard(m_guard);
    if (reenter(caller)) {
        return true;
    }
    if (m_held) {
        return false;
    }
    take(caller);
    return true;
}

void RecursiveProcessMutex::unlock()
{
    std::lock_guard<std::mutex> guard(m_guard);
    if (!m_held || m_owner != std::this_thread::get_id()) {
        return;
    }
    if (--m_count == 0) {
        m_held = false;
        m_released.notify_one();
    }
}

} // namespace Common::Synchronization
