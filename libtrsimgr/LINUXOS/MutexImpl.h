#pragma once

#include <pthread.h>

#include "libtrsimgr/DATA/OsServices.h"

namespace OperatingSystem {

// One POSIX mutex with default attributes: not recursive.
class MutexImpl : public Mutex {
public:
    MutexImpl();
    ~MutexImpl() override;
    MutexImpl(const MutexImpl&) = delete;
    MutexImpl& operator=(const MutexImpl&) = delete;

    int Take() override;
    int Release() override;

private:
    pthread_mutex_t m_mutex;
};

} // namespace OperatingSystem
