#pragma once

#include <cstdint>
#include <mutex>

// The lock of the object tree (registry, root singleton, device-class lists, shared-pointer
// counts). The thread that holds it may take it again: shared pointers destroy objects while
// they hold their lock, and those objects release further pointers guarded by the same lock.
class ReveVadMutex {
public:
    static constexpr std::uint32_t aliveMarker = 0xac7f3e8b;
    static constexpr std::uint32_t deadMarker = 0xdeaddead;

    ReveVadMutex();
    ~ReveVadMutex();
    ReveVadMutex(const ReveVadMutex&) = delete;
    ReveVadMutex& operator=(const ReveVadMutex&) = delete;

    void Take();
    void Release();

    std::uint32_t marker() const { return m_marker; }

private:
    std::uint32_t m_marker;
    std::recursive_mutex* m_handle;
};

// Holds a ReveVadMutex for the life of a scope.
class ReveVadLock {
public:
    explicit ReveVadLock(ReveVadMutex& mutex) : m_mutex(mutex) { m_mutex.Take(); }
    ~ReveVadLock() { m_mutex.Release(); }
    ReveVadLock(const ReveVadLock&) = delete;
    ReveVadLock& operator=(const ReveVadLock&) = delete;

private:
    ReveVadMutex& m_mutex;
};
