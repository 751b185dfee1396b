#include "common/Mutex.h"

#include "platform/Host.h"

namespace Common::Synchronization {

Mutex::Mutex(const Common::string& name)
    : m_name(name)
{
}

Mutex::~Mutex()
{
    close();
    closeHandle();
}

bool Mutex::open()
{
    if (m_state == State::Created) {
        return true;
    }
    closeHandle();
    bool existed = false;
    const NamedSemaphore::Handle handle = NamedSemaphore::openOrCreate(m_name.c_str(), existed);
    m_handle = handle == SEM_FAILED ? nullptr : handle;
    m_state = existed ? State::Opened : State::Created;
    return m_state == State::Created;
}

bool Mutex::close()
{
    if (m_state == State::Created) {
        closeHandle();
        NamedSemaphore::remove(m_name.c_str());
        m_state = State::Closed;
    }
    return m_state == State::Closed;
}

void Mutex::closeHandle()
{
    if (m_handle != nullptr) {
        Platform::host().closeSemaphore(m_handle);
        m_handle = nullptr;
    }
}

} // namespace Common::Synchronization
