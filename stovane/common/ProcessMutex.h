#pragma once

#include "common/NonCopyable.h"

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Common::Synchronization {

// A plain lock inside one process. It is not re-entrant: the holder that locks it again
// blocks for good. Only the holder may unlock it.
class ProcessMutex : public NonCopyable {
public:
    ProcessMutex() = default;
    ~ProcessMutex() override = default;

    void lock();
    void unlock();
    // Takes the lock when it is free; false, without waiting, when it is held.
    bool tryLock();

private:
    std::mutex m_mutex;
};

// A re-entrant lock inside one process: the holder may lock it again, and it becomes free
// after as many unlocks as locks. An unlock by a thread that does not hold it, or of a free
// lock, changes nothing. The inner mutex only guards the fields and is never held across a
// return to the caller.
class RecursiveProcessMutex : public NonCopyable {
public:
    RecursiveProcessMutex() = default;
    ~RecursiveProcessMutex() override = default;

    void lock();
    void unlock();
    // Takes (or re-enters) the lock when the caller may have it at once; false, without
    // waiting, when another thread holds it.
    bool tryLock();

private:
    // Re-enters the lock when the caller holds it; true when it did. Needs m_guard held.
    bool reenter(std::thread::id caller);
    // Takes the free lock for the caller. Needs m_guard held.
    void take(std::thread::id caller);

    std::mutex m_guard;
    std::uint32_t m_count = 0;
    std::condition_variable m_released;
    std::thread::id m_owner;
    bool m_held = false;
};

// Holds a lock for the life of a block: locks in the constructor, unlocks in the destructor,
// so every way out of the block releases it.
template <typename MutexType>
class ScopedMutexLock : public NonCopyable {
public:
    explicit ScopedMutexLock(MutexType& mutex)
        : m_mutex(&mutex)
    {
        m_mutex->lock();
    }

    ~ScopedMutexLock() override
    {
        m_mutex->unlock();
    }

private:
    MutexType* m_mutex;
};

} // namespace Common::Synchronization
