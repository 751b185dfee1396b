#include "cli/target/HeldDeviceLocks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <mutex>
#include <semaphore.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace Target::HeldDeviceLocks {

namespace {

struct HeldLock {
    DevicePtr storageSystem;
    GiveBack giveBack;
};

// What the signal's handler reads and writes: plain atomics and a semaphore, each usable
// there.
std::atomic<int> heldCount{0};
std::atomic<bool> releasing{false};
std::atomic<int> endingSignal{0};
std::atomic<ProcessEnd> processEnd{nullptr};
sem_t releaseDue;

// The held locks, under a mutex that taking, giving back and the release share. Never
// destroyed: the releasing thread may still use them while the process ends.
struct HeldLocks {
    std::recursive_mutex mutex;
    std::vector<HeldLock> locks;
};

HeldLocks& heldLocks()
{
    static HeldLocks* const locks = new HeldLocks;
    return *locks;
}

void forget(HeldLocks& held, const DevicePtr& storageSystem)
{
    const auto found = std::find_if(held.locks.rbegin(), held.locks.rend(),
                                    [&](const HeldLock& lock) { return lock.storageSystem == storageSystem; });
    if (found == held.locks.rend()) {
        return;
    }
    held.locks.erase(std::next(found).base());
    --heldCount;
}

// The releasing thread: waits for an ending signal, gives every held lock back and ends the
// process with the signal's number.
void releaseWhenDue()
{
    while (sem_wait(&releaseDue) != 0 && errno == EINTR) {
    }
    HeldLocks& held = heldLocks();
    const std::lock_guard<std::recursive_mutex> hold(held.mutex);
    for (const HeldLock& lock : held.locks) {
        lock.giveBack(lock.storageSystem);
    }
    const int signalNumber = endingSignal.load();
    const ProcessEnd end = processEnd.load();
    if (end != nullptr) {
        end(signalNumber);
    }
    _exit(signalNumber);
}

void startReleaser()
{
    static std::once_flag started;
    std::call_once(started, [] {
        sem_init(&releaseDue, 0, 0);
        std::thread(releaseWhenDue).detach();
    });
}

} // namespace

bool take(const DevicePtr& storageSystem, GiveBack giveBack, const std::function<bool()>& take)
{
    startReleaser();
    HeldLocks& held = heldLocks();
    const std::lock_guard<std::recursive_mutex> hold(held.mutex);
    held.locks.push_back(HeldLock{storageSystem, giveBack});
    ++heldCount;
    if (take()) {
        return true;
    }
    forget(held, storageSystem);
    return false;
}

void giveBack(const DevicePtr& storageSystem, const std::function<void()>& giveBack)
{
    HeldLocks& held = heldLocks();
    const std::lock_guard<std::recursive_mutex> hold(held.mutex);
    giveBack();
    forget(held, storageSystem);
}

bool endAfterRelease(int signalNumber)
{
    if (heldCount.load() == 0 || releasing.exchange(true)) {
        return false;
    }
    endingSignal.store(signalNumber);
    sem_post(&releaseDue);
    return true;
}

void setProcessEnd(ProcessEnd end) { processEnd.store(end); }

void waitForRelease()
{
    while (releasing.load()) {
        pause();
    }
}

} // namespace Target::HeldDeviceLocks
