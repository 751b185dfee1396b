#include "common/GlobalLock.h"

#include "common/NamedSemaphore.h"

#include <cerrno>
#include <fcntl.h>

#include "platform/Host.h"

namespace Common::Synchronization {

namespace {

constexpr unsigned int FREE_VALUE = 1;
constexpr unsigned int TAKEN_VALUE = 0;

} // namespace

GlobalLock::GlobalLock(const std::string& name)
    : m_name(name)
{
}

GlobalLock::~GlobalLock()
{
    if (!m_open) {
        return;
    }
    if (m_createdHere) {
        remove(false);
        return;
    }
    close();
}

bool GlobalLock::create(bool initiallyHeld)
{
    if (m_open) {
        return true;
    }
    m_held = false;
    const unsigned int value = initiallyHeld ? TAKEN_VALUE : FREE_VALUE;
    sem_t* handle =
        Platform::host().openSemaphore(m_name.c_str(), O_CREAT | O_EXCL, NamedSemaphore::SEMAPHORE_MODE, value);
    if (handle == SEM_FAILED) {
        return false;
    }
    m_handle = handle;
    m_open = true;
    m_createdHere = true;
    m_held = initiallyHeld;
    return true;
}

bool GlobalLock::open()
{
    if (m_open) {
        return true;
    }
    m_held = false;
    sem_t* handle = Platform::host().openSemaphore(m_name.c_str(), 0, 0, 0);
    if (handle == SEM_FAILED) {
        return false;
    }
    m_handle = handle;
    m_open = true;
    return true;
}

bool GlobalLock::tryLock(bool claim)
{
    if (!m_open || m_held) {
        return m_held;
    }
    if (sem_trywait(m_handle) != 0) {
        return false;
    }
    m_held = true;
    m_createdHere = m_createdHere || claim;
    return true;
}

void GlobalLock::unlock(bool disown)
{
    if (m_open && m_held) {
        sem_post(m_handle);
        m_held = false;
    }
    if (m_createdHere && disown) {
        m_createdHere = false;
    }
}

bool GlobalLock::isLocked()
{
    if (!m_open || m_held) {
        return m_held;
    }
    if (sem_trywait(m_handle) != 0) {
        return errno == EAGAIN;
    }
    sem_post(m_handle);
    return false;
}

void GlobalLock::close()
{
    if (!m_open) {
        return;
    }
    if (m_held) {
        unlock(false);
    }
    Platform::host().closeSemaphore(m_handle);
    m_handle = SEM_FAILED;
    m_open = false;
}

void GlobalLock::remove(bool force)
{
    close();
    if (m_createdHere || force) {
        Platform::host().unlinkSemaphore(m_name.c_str());
        m_createdHere = false;
    }
}

} // namespace Common::Synchronization
