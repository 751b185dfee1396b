#include "transport/TransportLock.h"

#include <mutex>

namespace {

std::recursive_mutex& transportMutex()
{
    static std::recursive_mutex mutex;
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
