#pragma once

#include <cstdint>

#include "libtrsimgr/DATA/Clock.h"
#include "libtrsimgr/LIBREVEVAD/ReveVadEventRecords.h"

// The services the operating-system node supplies to the rest of the library: locks, a clock
// and the executor that runs one request on a worker thread with a time-out.
namespace OperatingSystem {

// A plain lock of the operating system: the thread that holds it must not take it again.
class Mutex {
public:
    // 0 on success, else the platform's error number.
    virtual int Take() = 0;
    virtual int Release() = 0;
    virtual ~Mutex() = default;
};

// Holds an OperatingSystem::Mutex for the life of a scope.
class MutexHolder {
public:
    explicit MutexHolder(Mutex& mutex) : m_mutex(mutex) { m_mutex.Take(); }
    ~MutexHolder() { m_mutex.Release(); }
    MutexHolder(const MutexHolder&) = delete;
    MutexHolder& operator=(const MutexHolder&) = delete;

private:
    Mutex& m_mutex;
};

class TimeService {
public:
    // The current local time.
    virtual ReveVad::REVEVAD_TIME time() const = 0;
    // The current seconds since the epoch minus the stamp's; its broken-down fields are not read.
    virtual std::int32_t secElapsed(const ReveVad::REVEVAD_TIME& stamp) const = 0;
    // Sleeps whole seconds and returns true; below 1 returns false at once.
    virtual bool sleep(int seconds) const = 0;
    // As sleep, but ends early when `wake` is raised.
    virtual bool sleep(int seconds, WakeSignal& wake) const = 0;
    // Virtual: the counted pointer deletes implementations through this base.
    virtual ~TimeService() = default;
};

// Runs one request.
class AsynExecutor {
public:
    // Base of every argument packet handed to an executor.
    class NoStackArg {
    public:
        virtual ~NoStackArg() = default;
    };
    using Entry = void (*)(NoStackArg*);

    // Answers of the call operator.
    static constexpr int finished = 0;
    static constexpr int timedOut = 1;
    static constexpr int noWorker = 2;

    // A time-out below 1 runs `function(argument)` on the calling thread (finished). A time-out
    // of 1 or more runs it on a worker thread and waits for its end, in pauses of at most 0.5 s
    // that its completion ends at once, until the whole
    // seconds elapsed since the start exceed the time-out (timedOut), or no worker could be
    // started (noWorker: the function never ran). A timed-out worker is never cancelled: it
    // runs on to its end, and the packet is then its own and deleted when it ends. With
    // `deleteArgument` and the answer finished, the packet is deleted before returning; with
    // noWorker it stays the caller's.
    virtual int operator()(Entry function, NoStackArg* argument, bool deleteArgument, int timeoutSeconds) = 0;
    virtual ~AsynExecutor() = default;
};

} // namespace OperatingSystem
