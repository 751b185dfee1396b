#include "libtrsimgr/LINUXOS/MutexImpl.h"

namespace OperatingSystem {

MutexImpl::MutexImpl()
{
    pthread_mutex_init(&m_mutex, nullptr);
}

MutexImpl::~MutexImpl()
{
    pthread_mutex_destroy(&m_mutex);
}

int MutexImpl::Take()
{
    return pthread_mutex_lock(&m_mutex);
}

int MutexImpl::Release()
{
    return pthread_mutex_unlock(&m_mutex);
}

} // namespace OperatingSystem
