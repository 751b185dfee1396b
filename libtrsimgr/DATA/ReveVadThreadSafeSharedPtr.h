#pragma once

#include <cstdint>

#include "libtrsimgr/DATA/ReveVadMutex.h"

// The library's reference-counted pointer: a pointee and a heap counter shared by every
// reference to it (a null reference owns a counter of its own). Every change of a counter,
// and every read of a reference that another thread may change at the same time, is made
// under one lock per instantiation; the last release deletes the pointee while that lock is
// held, and the pointee's destructor may release further references of the same kind on the
// same thread (the lock is re-entrant).
//
// Reading the pointee (get, ->, *) takes no lock: read it only from a reference that no other
// thread changes meanwhile, for example a local copy of a shared reference.
template <class T>
class ReveVadThreadSafeSharedPtr {
public:
    ReveVadThreadSafeSharedPtr() : m_pointee(nullptr), m_count(new std::uint32_t(1)) {}
    explicit ReveVadThreadSafeSharedPtr(T* pointee) : m_pointee(pointee), m_count(new std::uint32_t(1)) {}
    ReveVadThreadSafeSharedPtr(const ReveVadThreadSafeSharedPtr& other) : ReveVadThreadSafeSharedPtr()
    {
        *this = other;
    }
    ReveVadThreadSafeSharedPtr& operator=(const ReveVadThreadSafeSharedPtr& other)
    {
        ReveVadLock lock(mutex());
        if (other.m_count == m_count)
            return *this;
        std::uint32_t* count = other.m_count;
        T* pointee = other.m_pointee;
        ++*count;
        dropLocked();
        m_pointee = pointee;
        m_count = count;
        return *this;
    }
    ~ReveVadThreadSafeSharedPtr()
    {
        ReveVadLock lock(mutex());
        dropLocked();
    }

    // Gives up this reference: the pointee is deleted when it was the last one, and the
    // reference is null afterwards.
    void release()
    {
        ReveVadLock lock(mutex());
        releaseLocked();
    }

    T* get() const { return m_pointee; }
    T* operator->() const { return m_pointee; }
    T& operator*() const { return *m_pointee; }
    explicit operator bool() const { return m_pointee != nullptr; }

    // How many references share this one's counter (a test and diagnostic aid).
    std::uint32_t useCount() const
    {
        ReveVadLock lock(mutex());
        return *m_count;
    }

    // The lock of this instantiation, created on first use and kept for the life of the
    // process, so that references released while statics are torn down still find it.
    static ReveVadMutex& mutex()
    {
        static ReveVadMutex* const sm_mutex = new ReveVadMutex;
        return *sm_mutex;
    }

protected:
    // Both under the lock. Release: the counter stays with this reference (reset to 1) when
    // the pointee was deleted, otherwise the reference takes a new counter of its own.
    void releaseLocked()
    {
        if (m_pointee == nullptr)
            return;
        T* pointee = m_pointee;
        m_pointee = nullptr;
        if (--*m_count == 0) {
            *m_count = 1;
            delete pointee;
            return;
        }
        m_count = new std::uint32_t(1);
    }

    std::uint32_t countLocked() const { return *m_count; }

private:
    void dropLocked()
    {
        if (--*m_count != 0)
            return;
        delete m_pointee;
        delete m_count;
    }

    T* m_pointee;
    std::uint32_t* m_count;
};
