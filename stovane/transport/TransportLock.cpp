#include "transport/TransportLock.h"

#include <mutex>

namespace {

std::recursive_timed_mutex& transportMutex()
{
    static std::recursive_timed_mutex mutex;
    return mutex;
}

} // namespace

TransportLock::TransportLock()
{
    transportMutex().lock();
}

TransportLock::~TransportLock()
{
    transportMutex().unlock();
}

bool TransportLock::freeWithin(std::chrono::milliseconds wait)
{
    if (!transportMutex().try_lock_for(wait)) {
        return false;
    }
    transportMutex().unlock();
    return true;
}
