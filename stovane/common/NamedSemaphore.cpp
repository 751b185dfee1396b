#include "common/NamedSemaphore.h"

#include <cerrno>
#include <fcntl.h>
#include <string>

#include "platform/Host.h"

namespace Common::Synchronization::NamedSemaphore {

namespace {

constexpr unsigned int INITIAL_VALUE = 0;

std::string systemName(const char* name)
{
    if (name[0] == '/') {
        return name;
    }
    return std::string("/") + name;
}

Handle openWith(const char* name, int flags)
{
    return Platform::host().openSemaphore(systemName(name).c_str(), flags, SEMAPHORE_MODE, INITIAL_VALUE);
}

void waitOnce(Handle handle)
{
    while (sem_wait(handle) != 0 && errno == EINTR) {
    }
}

void drain(Handle handle)
{
    while (sem_trywait(handle) == 0) {
    }
}

// Runs the action on the semaphore of the name, opened for the call.
template <typename Action>
void withSemaphore(const char* name, Action action)
{
    const Handle handle = open(name);
    if (handle == SEM_FAILED) {
        return;
    }
    action(handle);
    Platform::host().closeSemaphore(handle);
}

} // namespace

bool createIfAbsent(const char* name)
{
    const Handle handle = openWith(name, O_CREAT | O_EXCL);
    if (handle == SEM_FAILED) {
        return true;
    }
    Platform::host().closeSemaphore(handle);
    return false;
}

Handle open(const char* name)
{
    return openWith(name, O_CREAT);
}

Handle openOrCreate(const char* name, bool& existed)
{
    existed = createIfAbsent(name);
    return open(name);
}

bool remove(const char* name)
{
    withSemaphore(name, [](Handle) {});
    Platform::host().unlinkSemaphore(name);
    return true;
}

void post(const char* name)
{
    withSemaphore(name, [](Handle handle) { sem_post(handle); });
}

void wait(const char* name)
{
    withSemaphore(name, waitOnce);
}

void drainAndWait(const char* name)
{
    withSemaphore(name, [](Handle handle) {
        drain(handle);
        waitOnce(handle);
    });
}

} // namespace Common::Synchronization::NamedSemaphore
