/*
 * Runs a Threadable on its own std::thread, first the body and then afterRun.
 */
#include "common/Thread.h"

#include <system_error>

namespace Common::Synchronization {

Thread::Thread(Threadable& body)
{
    try {
        m_thread = std::make_unique<std::thread>(threadEntry, std::ref(body));
    } catch (const std::system_error&) {
        // The thread could not start: the handle stays empty.
    }
}

Thread::~Thread()
{
    // Destroying a std::thread that is still joinable terminates the program, so it is detached
    // first.
    if (m_thread) {
        m_thread->detach();
    }
}

void Thread::join()
{
    if (!m_thread) {
        return;
    }
    // The join must come before the reset for the same reason.
    m_thread->join();
    m_thread.reset();
}

bool Thread::operator==(const Thread& other) const
{
    return m_thread && other.m_thread && m_thread->get_id() == other.m_thread->get_id();
}

void Thread::threadEntry(Threadable& body)
{
    body();
    body.afterRun();
}

} // namespace Common::Synchronization
