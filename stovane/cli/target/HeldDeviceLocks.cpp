#include "cli/target/HeldDeviceLocks.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <future>
#include <mutex>
#include <semaphore.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/Host.h"
#include "transport/TransportLock.h"

namespace Target::HeldDeviceLocks {

namespace {

using Clock = std::chrono::steady_clock;

// After an ending signal: how long the held locks are given back at most, and by when the
// process ends, what the devices changed written back meanwhile.
constexpr std::chrono::milliseconds GIVE_BACK_TIME{700};
constexpr std::chrono::milliseconds END_TIME{1000};
// How long the release waits for a transport that another thread's request holds; a request
// that holds it longer is taken for one the device does not answer.
constexpr std::chrono::milliseconds TRANSPORT_WAIT{250};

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

// Gives back every held lock while the transport is free; it waits for a lock request or
// give-back under way.
void giveBackHeldLocks()
{
    HeldLocks& held = heldLocks();
    const std::lock_guard<std::recursive_mutex> hold(held.mutex);
    for (const HeldLock& lock : held.locks) {
        if (!TransportLock::freeWithin(TRANSPORT_WAIT)) {
            return;
        }
        lock.giveBack(lock.storageSystem);
    }
}

// Runs `work` on a thread of its own and waits until it ends or the deadline passes, so that
// the process ends in time whatever the work waits for (a lock request or give-back that its
// device does not answer among them).
void runUntil(Clock::time_point deadline, std::function<void()> work)
{
    std::packaged_task<void()> task(std::move(work));
    const std::future<void> done = task.get_future();
    std::thread(std::move(task)).detach();
    done.wait_until(deadline);
}

// The releasing thread: waits for an ending signal, gives the held locks back, has the devices
// keep what the open command changed (the simulated ones write it to the machine file, whole)
// and ends the process with the signal's number.
void releaseWhenDue()
{
    while (sem_wait(&releaseDue) != 0 && errno == EINTR) {
    }
    const Clock::time_point signalled = Clock::now();
    runUntil(signalled + GIVE_BACK_TIME, giveBackHeldLocks);
    runUntil(signalled + END_TIME, [] { Platform::host().endCommand(); });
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
    std::unique_lock<std::recursive_mutex> hold(held.mutex);
    // Once a release has begun no lock is taken: the process is ending.
    if (releasing.load()) {
        hold.unlock();
        waitForRelease();
    }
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
