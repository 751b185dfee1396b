#pragma once

#include "common/ProcessMutex.h"

namespace Core {

// The device lock: a re-entrant process lock. Its taking and release are virtual so that a
// device class can hand its devices a lock that watches them (the lock-order checks do).
class DeviceMutex : public Common::Synchronization::RecursiveProcessMutex {
public:
    DeviceMutex() = default;
    ~DeviceMutex() override = default;

    virtual void lock() { RecursiveProcessMutex::lock(); }
    virtual void unlock() { RecursiveProcessMutex::unlock(); }
    virtual bool tryLock() { return RecursiveProcessMutex::tryLock(); }
};

}  // namespace Core
